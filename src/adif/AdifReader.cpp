#include "adif/AdifReader.h"

#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

#include "adif/AdifFile.h"
#include "adif/AdifText.h"
#include "adif/FieldNames.h"
#include "adif/RecordChunker.h"
#include "adif/TagLocator.h"
#include "app/JobProgress.h"
#include "app/StatusText.h"
#include "grid/IGrid.h"

namespace {

// Rows written under one lock: large enough to make locking cheap, small enough that a
// repaint never waits long.
constexpr int kRowsPerBatch = 256;

// The grid's row count is an int and includes the header row.
constexpr long long kMaxRecords = std::numeric_limits<int>::max() - 2;

// Reports the whole-number percentage of the file read, each time it grows.
class PassProgress {
public:
    PassProgress(const AdifFile& file, IJobProgress* dialog) : m_file(file), m_dialog(dialog) {}

    void Restart() { m_highest = 0; }

    // True when a new percentage was reported.
    bool Report() {
        if (!m_dialog) return false;
        const int percent = static_cast<int>(m_file.Position() * 100 / m_file.Length());
        if (percent <= m_highest) return false;
        m_highest = percent;
        m_dialog->SetPosition(percent);
        return true;
    }

private:
    const AdifFile& m_file;
    IJobProgress* m_dialog;
    int m_highest = 0;
};

}  // namespace

void CAdifReader::Attach(IGrid* pGrid, IJobProgress* pProgressDlg, IStatusText* pStatusText) {
    m_pGrid = pGrid;
    m_pProgressDlg = pProgressDlg;
    m_pStatusText = pStatusText;
    m_bRunning.store(false);
    m_bStripBrackets = false;
}

bool CAdifReader::ExtractField(const std::string& chunk, const std::string& name,
                               std::string& value) const {
    const std::string upper = adif::AsciiUpperCopy(chunk);
    const std::string key = "<" + name + ":";
    const std::size_t pos = upper.find(key);
    if (pos == std::string::npos) return false;
    std::string scratch;
    std::string_view found;
    if (!adif::ValueAt(chunk, pos, key.size(), m_bStripBrackets, scratch, found)) return false;
    value.assign(found);
    return true;
}

void CAdifReader::ReportQsoCount(int count) {
    if (!m_pStatusText) return;
    char text[32];
    std::snprintf(text, sizeof text, "   QSOs: %i", count);
    m_pStatusText->SetStatusText(StatusSlot::QsoCount, text);
}

LoadResult CAdifReader::Load(const std::string& path, bool stripBrackets) {
    m_bStripBrackets = stripBrackets;
    m_bReadError = false;

    // Opening. Nothing in the grid changes before the first pass has finished.
    AdifFile file;
    switch (file.Open(path)) {
        case AdifFile::OpenResult::CannotOpen: return LoadResult::CannotOpen;
        case AdifFile::OpenResult::Empty: return LoadResult::Empty;
        case AdifFile::OpenResult::Opened: break;
    }
    m_bRunning.store(true);
    PassProgress progress(file, m_pProgressDlg);

    // First pass: field names and record count. A stop here cancels the load.
    FieldNames names;
    long long records = 0;
    {
        RecordChunker chunker(file, /*firstPass=*/true);
        bool labelSet = false;
        std::string_view chunk;
        for (;;) {
            if (!m_bRunning.load()) {
                m_bReadError = file.HadReadError();
                return LoadResult::Stopped;
            }
            if (progress.Report() && !labelSet) {
                m_pProgressDlg->SetLabel("Collecting tags ...");
                labelSet = true;
            }
            if (!chunker.Next(chunk)) break;
            if (!RecordChunker::IsRecord(chunk)) continue;
            names.CollectFrom(chunk);
            if (records < kMaxRecords) ++records;
        }
    }

    // Shaping the grid.
    if (m_pProgressDlg) {
        m_pProgressDlg->SetLabel("Reading file ...");
        m_pProgressDlg->SetPosition(0);
    }
    file.Rewind();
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

    // Second pass: filling the cells. A stop keeps the rows filled so far.
    if (records > 0 && columns > 0) {
        progress.Restart();
        RecordChunker chunker(file, /*firstPass=*/false);
        TagLocator locator(names);
        std::vector<std::string> scratch(static_cast<std::size_t>(columns));
        std::string_view chunk;
        int row = 0;
        while (row < records && m_bRunning.load()) {
            auto table = m_pGrid->Cells().Write();
            for (int batch = 0; batch < kRowsPerBatch && row < records; ++batch) {
                if (!m_bRunning.load()) break;
                progress.Report();
                if (!chunker.Next(chunk)) {
                    row = static_cast<int>(records);  // the file ended early
                    break;
                }
                if (!RecordChunker::IsRecord(chunk)) continue;
                ++row;
                const auto& tags = locator.Locate(chunk);
                for (int i = 0; i < columns; ++i) {
                    const auto& tag = tags[static_cast<std::size_t>(i)];
                    std::string_view value;
                    if (tag.pos != std::string_view::npos)
                        adif::ValueAt(chunk, tag.pos, tag.keyLength, m_bStripBrackets,
                                      scratch[static_cast<std::size_t>(i)], value);
                    table->SetItemText(row, i, value);
                }
            }
        }
    }

    // Ending.
    m_bReadError = file.HadReadError();
    file.Close();
    if (records == 0) return LoadResult::NoRecords;
    ReportQsoCount(static_cast<int>(records));
    if (m_pProgressDlg) m_pProgressDlg->SetLabel("Filling the grid ...");
    m_pGrid->AutoSizeColumns(m_pGrid->Cells().Read()->GetAutoSizeStyle());
    if (columns <= 10) m_pGrid->ExpandColumnsToFit(true);
    return LoadResult::Loaded;
}
