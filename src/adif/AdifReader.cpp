#include "adif/AdifReader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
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
#include "table/CellStore.h"

namespace {

// Rows written under one lock: large enough to make locking cheap, small enough that a
// repaint never waits long.
constexpr int kRowsPerBatch = 2048;

// The table's row count is an int and includes the header row.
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

void CAdifReader::Attach(CellStore* pCells, IJobProgress* pProgress, IStatusText* pStatusText) {
    m_pCells = pCells;
    m_pProgress = pProgress;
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

namespace {

// One load of one file, step by step: Open, CollectFieldNames (the first pass), FitsInMemory,
// ShapeTable, FillCells (the second pass), then Ending. Nothing in the table changes before
// ShapeTable.
class ReadRun {
public:
    ReadRun(CellStore& cells, IJobProgress& progress, bool stripBrackets)
        : m_cells(cells), m_progress(progress), m_bStripBrackets(stripBrackets) {}

    // CannotOpen or Empty when the file gives nothing to read; else cuts it into parts.
    std::optional<LoadOutcome> Open(const std::string& path, unsigned threads,
                                    std::uint64_t minimumPartBytes) {
        const AdifFile::OpenResult opened = m_file.Open(path);
        switch (opened) {
            case AdifFile::OpenResult::CannotOpen:
                qCInfo(AdifLog, "%s: cannot be opened, or is no regular file", path.c_str());
                return LoadOutcome::CannotOpen;
            case AdifFile::OpenResult::Empty:
                qCInfo(AdifLog, "%s: empty", path.c_str());
                return LoadOutcome::Empty;
            case AdifFile::OpenResult::Opened: break;
        }
        m_clock.start();
        const auto segments = SplitAtRecordEnds(m_file, std::max(threads, 1u), minimumPartBytes);
        std::vector<Part> parts(segments.size());
        for (std::size_t k = 0; k < segments.size(); ++k)
            parts[k].file = m_file.Part(segments[k].begin, segments[k].end);
        m_parts.swap(parts);
        qCInfo(AdifLog, "%s: %llu bytes, read in %zu part(s)", path.c_str(),
               static_cast<unsigned long long>(m_file.Length()), m_parts.size());
        return std::nullopt;
    }
    const AdifFile& File() const { return m_file; }

    // The first pass: the field names and the record count. False when it was stopped, which
    // cancels the load.
    bool CollectFieldNames() {
        PercentProgress collecting(m_progress, m_file.Length(), "Collecting tags ...");
        RunParts(m_parts, collecting, [&](Part& part, const auto& atChunk) {
            RecordChunker chunker(*part.file, /*firstPass=*/true);
            std::string_view chunk;
            for (;;) {
                if (m_progress.StopRequested()) {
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
        for (Part& part : m_parts) {
            if (part.stopped) {
                qCInfo(AdifLog, "first pass stopped after %lld ms", m_clock.elapsed());
                return false;
            }
            // The parts in file order: a name keeps the spelling of its first appearance.
            for (std::size_t i = 0; i < part.names.Count(); ++i) m_names.Add(part.names.Spelling(i));
            part.firstRow = static_cast<int>(m_records + 1);
            part.records = std::min(part.records, kMaxRecords - m_records);
            m_records += part.records;
        }
        qCInfo(AdifLog, "first pass: %lld records, %zu field names, %lld ms", m_records,
               m_names.Count(), m_clock.restart());
        return true;
    }

    // The table's memory, before any of it is taken: a few kilobytes that name a field in
    // every record would otherwise ask for a table of gigabytes. Texts take no more than the
    // file; the "Line" column comes with the load.
    bool FitsInMemory(std::uint64_t memoryLimit, TableSize& table) const {
        table.rows = m_records + 1;
        table.columns = static_cast<long long>(m_names.Count()) + 1;
        table.bytes = CellTable::EstimatedBytes(static_cast<std::uint64_t>(table.rows),
                                                static_cast<std::uint64_t>(table.columns));
        table.bytes += std::min(m_file.Length(), ~std::uint64_t{0} - table.bytes);
        table.limit = memoryLimit ? memoryLimit : PhysicalMemoryBytes() / 2;
        if (table.limit == 0 || table.bytes <= table.limit) return true;
        qCInfo(AdifLog, "a table of %lld x %lld needs %llu bytes, more than %llu", table.rows,
               table.columns, static_cast<unsigned long long>(table.bytes),
               static_cast<unsigned long long>(table.limit));
        return false;
    }

    // A header row of the field names and an empty row for every record, in one write access.
    void ShapeTable() {
        m_progress.SetLabel("Reading file ...");
        m_progress.SetPosition(0);
        auto table = m_cells.Write();
        table->DeleteNonFixedRows();
        table->SetFixedColumnCount(0);
        table->SetColumnCount(Columns());
        table->SetRowCount(static_cast<int>(m_records) + 1);
        for (int i = 0; i < Columns(); ++i)
            table->SetItemText(0, i, m_names.Name(static_cast<std::size_t>(i)));
    }

    // The second pass. A stop keeps the rows filled so far; each part fills no more rows than
    // the first pass counted in it.
    void FillCells() {
        if (Columns() == 0) return;
        PercentProgress reading(m_progress, m_file.Length());
        RunParts(m_parts, reading, [&](Part& part, const auto& atChunk) { FillPart(part, atChunk); });
    }

    // What the load ends with: the outcome once the file is closed.
    LoadOutcome Ending() {
        bool hadReadError = false;
        for (const Part& part : m_parts) hadReadError = hadReadError || part.file->HadReadError();
        const bool changed = m_file.ChangedSinceOpen();
        qCInfo(AdifLog, "second pass: %d rows of %d columns%s%s, %lld ms",
               static_cast<int>(m_records), Columns(), m_progress.StopRequested() ? ", stopped" : "",
               hadReadError ? ", read error" : "", m_clock.restart());
        m_parts.clear();
        m_file.Close();
        if (hadReadError) return LoadOutcome::ReadError;
        return changed ? LoadOutcome::Changed : LoadOutcome::Loaded;
    }

    long long Records() const { return m_records; }
    const FieldNames& Names() const { return m_names; }

private:
    int Columns() const { return static_cast<int>(m_names.Count()); }

    // One part's records: each batch of rows has its values stored outside the lock and is
    // placed under one write access.
    template <class AtChunk>
    void FillPart(Part& part, const AtChunk& atChunk) {
        const int columns = Columns();
        RecordChunker chunker(*part.file, /*firstPass=*/false);
        TagLocator locator(m_names);
        std::string scratch;
        const std::unique_ptr<TextArena::Writer> writer = m_cells.Write()->NewTextWriter();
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
                if (m_progress.StopRequested()) {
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
            m_cells.Write()->SetItemRefs(part.firstRow + static_cast<int>(done), 0, rows, columns,
                                         columnRefs.data(), *writer);
            done += rows;
        }
    }

    CellStore& m_cells;
    IJobProgress& m_progress;
    const bool m_bStripBrackets;
    AdifFile m_file;
    std::vector<Part> m_parts;
    FieldNames m_names;
    long long m_records = 0;
    QElapsedTimer m_clock;
};

}  // namespace

LoadOutcome CAdifReader::Load(const std::string& path, bool stripBrackets) {
    m_bStripBrackets = stripBrackets;
    m_table = {};
    m_file = {};
    m_spellings.Clear();
    NoJobProgress unwatched;
    ReadRun run(*m_pCells, m_pProgress ? *m_pProgress : unwatched, m_bStripBrackets);
    const std::optional<LoadOutcome> unopened =
        run.Open(path, m_maxThreads ? m_maxThreads : ParallelThreadLimit(),
                 m_minimumPartBytes ? m_minimumPartBytes : kMinimumPartBytes);
    m_openError = run.File().OpenError();
    if (unopened) return *unopened;
    m_file = run.File().OpenedIdentity();
    if (!run.CollectFieldNames()) return LoadOutcome::Stopped;
    // A file without a record is no log: the table shown stays.
    if (run.Records() == 0) return LoadOutcome::NoRecords;
    for (std::size_t i = 0; i < run.Names().Count(); ++i)
        m_spellings.Add(run.Names().Name(i), run.Names().Spelling(i));
    if (!run.FitsInMemory(m_memoryLimit, m_table)) return LoadOutcome::TooLarge;
    run.ShapeTable();
    run.FillCells();
    const LoadOutcome outcome = run.Ending();
    // The table was shaped: its count is told.
    ReportQsoCount(static_cast<int>(run.Records()));
    return outcome;
}
