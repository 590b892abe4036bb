#include "adif/AdifReader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "adif/AdifFile.h"
#include "adif/AdifLog.h"
#include "adif/AdifText.h"
#include "adif/FieldNames.h"
#include "adif/FileSegments.h"
#include "adif/LogTable.h"
#include "adif/RecordChunker.h"
#include "adif/TagLocator.h"
#include "base/JobProgress.h"
#include "base/ParallelFor.h"
#include "base/StatusText.h"
#include "base/SystemMemory.h"
#include "table/IGrid.h"

namespace {

// Rows written under one lock: large enough to make locking cheap, small enough that a
// repaint never waits long.
constexpr int kRowsPerBatch = 2048;

// The grid's row count is an int and includes the header row.
constexpr long long kMaxRecords = std::numeric_limits<int>::max() - 2;

constexpr std::uint64_t kMinimumPartBytes = 4u << 20;

// One part of the file and what a pass learns from it.
struct Part {
    std::unique_ptr<AdifFile> file;
    std::atomic<std::uint64_t> bytesRead{0};
    bool stopped = false;
    FieldNames names;      // first pass
    long long records = 0;
    int firstRow = 1;      // second pass
};

// Runs work(part, atChunk) for every part; `atChunk` must be called at the top of each
// chunk. One part runs on this thread and reports its progress at every chunk; several run
// on threads of their own while this thread reports their joint progress.
template <class Work>
void RunParts(std::vector<Part>& parts, PercentProgress& progress, Work work) {
    for (Part& part : parts) {
        part.file->Rewind();
        part.bytesRead.store(0);
        part.stopped = false;
    }
    if (parts.size() == 1) {
        Part& part = parts.front();
        work(part, [&] { progress.Report(part.file->Position()); });
        return;
    }
    ParallelOptions options;
    options.maxThreads = static_cast<unsigned>(parts.size());
    options.whileWaiting = [&] {
        std::uint64_t total = 0;
        for (const Part& part : parts) total += part.bytesRead.load(std::memory_order_relaxed);
        progress.Report(total);
    };
    ParallelFor(
        parts.size(),
        [&](std::size_t k, unsigned) {
            Part* p = &parts[k];
            work(*p, [p] { p->bytesRead.store(p->file->Position(), std::memory_order_relaxed); });
        },
        options);
}

}  // namespace

void CAdifReader::Attach(IGrid* pGrid, IJobProgress* pProgressDlg, IStatusText* pStatusText) {
    m_pGrid = pGrid;
    m_pProgressDlg = pProgressDlg;
    m_pStatusText = pStatusText;
    m_bStripBrackets = false;
}

void CAdifReader::SetParallelism(unsigned maxThreads, std::uint64_t minimumPartBytes) {
    m_maxThreads = maxThreads;
    m_minimumPartBytes = minimumPartBytes;
}

bool ExtractField(std::string_view chunk, const std::string& name, bool stripBrackets,
                  std::string& value) {
    const std::string upper = adif::AsciiUpperCopy(chunk);
    const std::string key = "<" + name + ":";
    const std::size_t pos = upper.find(key);
    if (pos == std::string::npos) return false;
    std::string scratch;
    std::string_view found;
    if (!adif::ValueAt(chunk, pos, key.size(), stripBrackets, scratch, found)) return false;
    value.assign(found);
    return true;
}

void CAdifReader::ReportQsoCount(int count) {
    if (!m_pStatusText) return;
    char text[32];
    std::snprintf(text, sizeof text, "   QSOs: %i", count);
    m_pStatusText->SetStatusText(StatusSlot::QsoCount, text);
}

LoadOutcome CAdifReader::Load(const std::string& path, bool stripBrackets) {
    m_bStripBrackets = stripBrackets;
    m_table = {};
    m_spellings.Clear();
    NoJobProgress unwatched;
    IJobProgress& progress = m_pProgressDlg ? *m_pProgressDlg : unwatched;

    // Opening. Nothing in the grid changes before the first pass has finished.
    AdifFile file;
    const AdifFile::OpenResult opened = file.Open(path);
    m_openError = file.OpenError();
    switch (opened) {
        case AdifFile::OpenResult::CannotOpen:
            qCInfo(AdifLog, "%s: cannot be opened, or is no regular file", path.c_str());
            return LoadOutcome::CannotOpen;
        case AdifFile::OpenResult::Empty:
            qCInfo(AdifLog, "%s: empty", path.c_str());
            return LoadOutcome::Empty;
        case AdifFile::OpenResult::Opened: break;
    }
    QElapsedTimer clock;
    clock.start();
    const unsigned threads = m_maxThreads ? m_maxThreads : ParallelThreadLimit();
    std::vector<Part> parts(0);
    {
        const auto segments = SplitAtRecordEnds(file, std::max(threads, 1u),
                                                m_minimumPartBytes ? m_minimumPartBytes : kMinimumPartBytes);
        std::vector<Part> made(segments.size());
        for (std::size_t k = 0; k < segments.size(); ++k)
            made[k].file = file.Part(segments[k].begin, segments[k].end);
        parts.swap(made);
    }
    qCInfo(AdifLog, "%s: %llu bytes, read in %zu part(s)", path.c_str(),
           static_cast<unsigned long long>(file.Length()), parts.size());
    const auto readError = [&] {
        for (const Part& part : parts)
            if (part.file->HadReadError()) return true;
        return false;
    };

    // First pass: field names and record count. A stop here cancels the load.
    PercentProgress collecting(progress, file.Length(), "Collecting tags ...");
    RunParts(parts, collecting, [&](Part& part, const auto& atChunk) {
        RecordChunker chunker(*part.file, /*firstPass=*/true);
        std::string_view chunk;
        for (;;) {
            if (progress.StopRequested()) {
                part.stopped = true;
                return;
            }
            atChunk();
            if (!chunker.Next(chunk)) return;
            if (!chunker.IsRecord()) continue;
            part.names.CollectFrom(chunk);
            ++part.records;
        }
    });
    FieldNames names;
    long long records = 0;
    for (Part& part : parts) {
        if (part.stopped) {
            qCInfo(AdifLog, "first pass stopped after %lld ms", clock.elapsed());
            return LoadOutcome::Stopped;
        }
        // The parts in file order: a name keeps the spelling of its first appearance.
        for (std::size_t i = 0; i < part.names.Count(); ++i) names.Add(part.names.Spelling(i));
        part.firstRow = static_cast<int>(records + 1);
        part.records = std::min(part.records, kMaxRecords - records);
        records += part.records;
    }

    qCInfo(AdifLog, "first pass: %lld records, %zu field names, %lld ms", records, names.Count(),
           clock.restart());
    // A file without a record is no log: the table shown stays.
    if (records == 0) return LoadOutcome::NoRecords;

    // The table's memory, before any of it is taken: a few kilobytes that name a field in
    // every record would otherwise ask for a table of gigabytes. Texts take no more than the
    // file; the "Line" column comes with the load.
    m_spellings.Clear();
    for (std::size_t i = 0; i < names.Count(); ++i) m_spellings.Add(names.Name(i), names.Spelling(i));
    m_table.rows = records + 1;
    m_table.columns = static_cast<long long>(names.Count()) + 1;
    m_table.bytes = CellTable::EstimatedBytes(static_cast<std::uint64_t>(m_table.rows),
                                              static_cast<std::uint64_t>(m_table.columns));
    m_table.bytes += std::min(file.Length(), ~std::uint64_t{0} - m_table.bytes);
    m_table.limit = m_memoryLimit ? m_memoryLimit : PhysicalMemoryBytes() / 2;
    if (m_table.limit > 0 && m_table.bytes > m_table.limit) {
        qCInfo(AdifLog, "%s: a table of %lld x %lld needs %llu bytes, more than %llu", path.c_str(),
               m_table.rows, m_table.columns, static_cast<unsigned long long>(m_table.bytes),
               static_cast<unsigned long long>(m_table.limit));
        return LoadOutcome::TooLarge;
    }

    // Shaping the grid.
    progress.SetLabel("Reading file ...");
    progress.SetPosition(0);
    m_pGrid->SetRedraw(false, false);
    const int columns = static_cast<int>(names.Count());
    {
        auto table = m_pGrid->Cells().Write();
        table->DeleteNonFixedRows();
        table->SetFixedColumnCount(0);
        table->SetColumnCount(columns);
        table->SetRowCount(static_cast<int>(records) + 1);
        for (int i = 0; i < columns; ++i) table->SetItemText(0, i, names.Name(static_cast<std::size_t>(i)));
    }

    // Second pass: filling the cells. A stop keeps the rows filled so far; each part fills
    // no more rows than the first pass counted in it.
    if (columns > 0) {
        PercentProgress reading(progress, file.Length());
        RunParts(parts, reading, [&](Part& part, const auto& atChunk) {
            RecordChunker chunker(*part.file, /*firstPass=*/false);
            TagLocator locator(names);
            std::string scratch;
            // The values are stored outside the lock; a batch of rows is placed under it.
            const std::unique_ptr<TextArena::Writer> writer = m_pGrid->Cells().Write()->NewTextWriter();
            // A batch's references, column after column.
            std::vector<CellRef> refs(static_cast<std::size_t>(columns) * kRowsPerBatch);
            std::vector<CellRef*> columnRefs(static_cast<std::size_t>(columns));
            for (int i = 0; i < columns; ++i)
                columnRefs[static_cast<std::size_t>(i)] = refs.data() + static_cast<std::size_t>(i) * kRowsPerBatch;
            std::string_view chunk;
            long long done = 0;
            bool more = true;
            while (more && done < part.records) {
                int rows = 0;
                while (rows < kRowsPerBatch && done + rows < part.records) {
                    if (progress.StopRequested()) {
                        more = false;
                        break;
                    }
                    atChunk();
                    if (!chunker.Next(chunk)) {
                        more = false;
                        break;
                    }
                    if (!chunker.IsRecord()) continue;
                    const auto& tags = locator.Locate(chunk);
                    for (std::size_t i = 0; i < tags.size(); ++i) {
                        std::string_view value;
                        if (tags[i].pos != std::string_view::npos)
                            adif::ValueAt(chunk, tags[i].pos, tags[i].keyLength, m_bStripBrackets, scratch, value);
                        columnRefs[i][rows] = writer->Store(value);
                    }
                    ++rows;
                }
                m_pGrid->Cells().Write()->SetItemRefs(part.firstRow + static_cast<int>(done), 0, rows, columns,
                                                      columnRefs.data(), *writer);
                done += rows;
            }
        });
    }

    // Ending.
    const bool hadReadError = readError();
    const bool changed = file.ChangedSinceOpen();
    qCInfo(AdifLog, "second pass: %d rows of %d columns%s%s, %lld ms",
           static_cast<int>(records), columns, progress.StopRequested() ? ", stopped" : "",
           hadReadError ? ", read error" : "", clock.restart());
    parts.clear();
    file.Close();
    // The grid was shaped: its count is told.
    ReportQsoCount(static_cast<int>(records));
    progress.SetLabel("Filling the grid ...");
    // The style is read first: sizing takes the store's write lock, which the read lock of
    // the same expression would block for good.
    const int autoSizeStyle = m_pGrid->Cells().Read()->GetAutoSizeStyle();
    m_pGrid->AutoSizeColumns(autoSizeStyle);
    // The grid has no fixed column here; the "Line" column that the load adds next keeps the
    // width it is sized to, and the spare width goes to the fields.
    const bool stretched = columns <= kMaxStretchedFields;
    if (stretched) m_pGrid->ExpandColumnsToFit(false);
    qCInfo(AdifLog, "columns sized%s, %lld ms", stretched ? " and stretched" : "",
           clock.elapsed());
    if (hadReadError) return LoadOutcome::ReadError;
    return changed ? LoadOutcome::Changed : LoadOutcome::Loaded;
}
