#include "adif/LoadLog.h"

#include <QElapsedTimer>
#include <new>

#include "adif/AdifLog.h"
#include "adif/LoadFailure.h"
#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "table/CellStore.h"
#include "table/IGrid.h"

namespace {

// Logs of this many fields or fewer have their columns stretched to the grid's width.
constexpr int kMostColumnsFitted = 10;

// The screen's columns sized to the texts the reader stored, then the "Line" column added
// and sized alone, so that it keeps its own width and the spare width goes to the fields.
void CompleteLoadedTable(CellStore& cells, IJobProgress& progress, IGrid* screen) {
    progress.SetLabel("Filling the grid ...");
    int autoSizeStyle = 0;
    if (screen) {
        QElapsedTimer clock;
        clock.start();
        int columns;
        {
            const auto table = cells.Read();
            autoSizeStyle = table->GetAutoSizeStyle();
            columns = table->GetColumnCount();
        }
        // No lock may be held here: sizing takes the store's write access.
        screen->AutoSizeColumns(autoSizeStyle);
        if (columns <= kMostColumnsFitted) screen->ExpandColumnsToFit(false);
        qCInfo(AdifLog, "columns sized%s, %lld ms", columns <= kMostColumnsFitted ? " and stretched" : "",
               clock.elapsed());
    }
    AddLineNumberColumn(cells);
    if (screen) screen->AutoSizeColumn(0, autoSizeStyle, false);
}

}  // namespace

void FitLogColumns(const CellStore& cells, IGrid& screen) {
    int autoSizeStyle, fields;
    {
        const auto table = cells.Read();
        autoSizeStyle = table->GetAutoSizeStyle();
        fields = table->GetColumnCount() - table->GetFixedColumnCount();
    }
    screen.AutoSizeColumns(autoSizeStyle);
    if (fields <= kMostColumnsFitted) screen.ExpandColumnsToFit(false);
}

LoadLogResult LoadLog(CellStore& cells, const std::string& path, IJobProgress& progress,
                      IGrid* screen, IStatusText* statusText, const FieldFilter& fills) {
    if (screen) screen->SetRedraw(false, false);
    CAdifReader reader;
    reader.Attach(&cells, &progress, statusText);
    reader.SetFieldsToFill(fills);
    LoadOutcome outcome = LoadOutcome::TooLarge;
    TableSize table;
    try {
        outcome = reader.Load(path, /*stripBrackets=*/true);
        table = reader.Table();
        if (IsLoaded(outcome)) CompleteLoadedTable(cells, progress, screen);
    } catch (const std::bad_alloc&) {
        // Memory that runs out anywhere in a load ends it as a table that would not fit; what
        // the table holds by then is half a table, and goes.
        outcome = LoadOutcome::TooLarge;
        table = reader.Table();
        table.outOfMemory = true;
        table.tableKept = false;
        cells.Write()->DeleteNonFixedRows();
    } catch (...) {
        // Whatever else ends the load (the job says what), the grid draws again.
        if (screen) screen->SetRedraw(true, true);
        throw;
    }
    if (screen) screen->SetRedraw(true, true);
    LoadLogResult result{outcome, reader.OpenError(), table, reader.File(), reader.Spellings(), {}, reader.TakeNotes()};
    if (IsLoaded(outcome)) {
        result.header = ReadAdifHeader(path);
        // The "Line" column came before the reader's first.
        for (ReadNote& note : result.notes.notes)
            if (note.column >= 0) ++note.column;
        for (TypeIndicatorUse& use : result.notes.typeIndicators) ++use.column;
    }
    if (IsLoaded(outcome))
        qCInfo(AdifLog, "%s: loaded%s", path.c_str(),
               outcome == LoadOutcome::ReadError        ? " up to a read error"
               : outcome == LoadOutcome::Changed        ? ", changed while it was read"
               : outcome == LoadOutcome::StoppedPartway ? " up to a stop"
               : outcome == LoadOutcome::PassesDisagree ? " up to where its passes disagree"
                                                        : "");
    else
        qCInfo(AdifLog, "%s: not loaded: %s", path.c_str(),
               LoadFailureReason(outcome, result.openError, result.table).c_str());
    return result;
}
