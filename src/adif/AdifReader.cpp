#include "adif/AdifReader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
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
#include "adif/TagMarks.h"
#include "base/JobProgress.h"
#include "base/ParallelFor.h"
#include "base/StatusText.h"
#include "base/SystemMemory.h"
#include "table/CellStore.h"

namespace {

// Rows written under one lock: large enough to make locking cheap, small enough that a
// repaint never waits long.
constexpr int kRowsPerBatch = 2048;
constexpr std::size_t kRefsPerCacheLine = 64 / sizeof(CellRef);

// The table's row count is an int and includes the header row.
constexpr long long kMaxRecords = std::numeric_limits<int>::max() - 2;

// A log of a few MB (10,000 QSOs) is read in parts too: on one thread its second pass alone
// took twice the time the window needs to start, and the thread that reads also reports, so
// in the window it waited for the GUI thread at every percent.
constexpr std::uint64_t kMinimumPartBytes = 1u << 20;

// One part of the file and what a pass learns from it.
struct Part {
    std::unique_ptr<AdifFile> file;
    std::atomic<std::uint64_t> bytesRead{0};
    bool insideLine = false;  // begins inside a line (FileSegment::insideLine)
    bool stopped = false;
    bool outOfMemory = false;
    FieldNames names;      // first pass
    long long records = 0;
    std::size_t longestChunk = 0;
    bool chunkTooLong = false;
    int firstRow = 1;      // second pass
    long long filled = 0;  // rows filled from firstRow on
    bool moreRecords = false;  // a record beyond those the first pass counted
    NoteKeeper notes;
};

// What a part's reading takes beside the table, as it grows with the file: the chunk being
// put together (a string that may have doubled), its copy with the line ends put back and
// those line ends, and its marks; the read buffer; a batch of cell references; the tags of a
// record.
std::uint64_t ReadingBytes(std::uint64_t longestChunk, std::uint64_t columns, std::uint64_t batchRows,
                           std::uint64_t buffer) {
    return 4 * longestChunk + TagMarks::BytesFor(longestChunk) + buffer +
           columns * ((batchRows + kRefsPerCacheLine) * sizeof(CellRef) + sizeof(TagLocator::Tag));
}

constexpr std::uint64_t kDefaultBufferBytes = 256u << 10;

// Saturating arithmetic for estimates that may pass any real size.
std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return a > ~std::uint64_t{0} - b ? ~std::uint64_t{0} : a + b; }
std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > ~std::uint64_t{0} / b ? ~std::uint64_t{0} : a * b;
}

// Runs work(part, atChunk) for every part; `atChunk` must be called at the top of each
// chunk. One part runs on this thread and reports its progress at every chunk; several run
// on threads of their own while this thread reports their joint progress, unless reports
// hold the job (`reportsHold`): then the parts report it themselves, one at a time.
template <class Work>
void RunParts(std::vector<Part>& parts, PercentProgress& progress, bool reportsHold, Work work) {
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
    const auto reportTotal = [&] {
        std::uint64_t total = 0;
        for (const Part& part : parts) total += part.bytesRead.load(std::memory_order_relaxed);
        progress.Report(total);
    };
    ParallelOptions options;
    options.maxThreads = static_cast<unsigned>(parts.size());
    if (!reportsHold) options.whileWaiting = reportTotal;
    std::mutex reporting;
    ParallelFor(
        parts.size(),
        [&](std::size_t k, unsigned) {
            Part* p = &parts[k];
            work(*p, [&, p] {
                p->bytesRead.store(p->file->Position(), std::memory_order_relaxed);
                if (!reportsHold) return;
                std::lock_guard<std::mutex> lock(reporting);
                reportTotal();
            });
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
    const std::string upper = UpperCopy(chunk);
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
// ShapeTable. Memory that runs out in a pass ends the load as TooLarge.
class ReadRun {
public:
    ReadRun(CellStore& cells, IJobProgress& progress, bool stripBrackets,
            const FieldFilter& fills, TableSize& table)
        : m_cells(cells), m_progress(progress), m_bStripBrackets(stripBrackets), m_fills(fills), m_table(table) {}

    // CannotOpen or Empty when the file gives nothing to read; else cuts it into parts. The
    // memory a load may take is `limit`, and a part reads `bufferBytes` at once (0 for both:
    // the defaults).
    std::optional<LoadOutcome> Open(const std::string& path, unsigned threads,
                                    std::uint64_t minimumPartBytes, std::uint64_t limit,
                                    std::size_t bufferBytes) {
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
        if (bufferBytes) m_file.SetBufferSize(bufferBytes);
        m_bufferBytes = bufferBytes ? bufferBytes : kDefaultBufferBytes;
        m_clock.start();
        const MemoryLimit memory = limit ? MemoryLimit{limit, "the limit set for it"} : MemoryLimitForTables();
        m_table.limit = memory.bytes;
        m_table.limitSource = memory.source;
        const auto segments = SplitAtRecordEnds(m_file, std::max(threads, 1u), minimumPartBytes);
        std::vector<Part> parts(segments.size());
        for (std::size_t k = 0; k < segments.size(); ++k) {
            parts[k].file = m_file.Part(segments[k].begin, segments[k].end);
            parts[k].insideLine = segments[k].insideLine;
        }
        m_parts.swap(parts);
        // A chunk of one record may take a share of the memory (ReadingBytes), no more; a
        // record of a megabyte is always let through (when even that does not fit, the memory
        // runs out).
        const std::uint64_t chunkLimit =
            memory.bytes ? std::max<std::uint64_t>(memory.bytes / 4 / m_parts.size(), 1u << 20) : ~std::uint64_t{0};
        m_maxChunkBytes =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunkLimit, std::numeric_limits<std::size_t>::max()));
        qCInfo(AdifLog, "%s: %llu bytes, read in %zu part(s)", path.c_str(),
               static_cast<unsigned long long>(m_file.Length()), m_parts.size());
        return std::nullopt;
    }
    const AdifFile& File() const { return m_file; }

    // The first pass: the field names, the record count and the longest record. Stopped
    // when it was stopped, which cancels the load; TooLarge when a record is too long for its
    // share of the memory, or the memory ran out.
    std::optional<LoadOutcome> CollectFieldNames() {
        PercentProgress collecting(m_progress, m_file.Length(), "Collecting tags ...");
        RunParts(m_parts, collecting, m_progress.ReportsHoldTheJob(), [&](Part& part, const auto& atChunk) {
            try {
                RecordChunker chunker(*part.file, /*firstPass=*/true, StopRequested(), m_maxChunkBytes);
                if (part.insideLine) chunker.StartInsideALine();
                std::string_view chunk;
                TagMarks marks;
                SpellingCache known;
                for (;;) {
                    if (m_progress.StopRequested()) {
                        part.stopped = true;
                        return;
                    }
                    atChunk();
                    if (!chunker.Next(chunk, &marks)) break;
                    if (!chunker.IsRecord()) continue;
                    part.names.CollectFrom(chunk, marks, known);
                    part.longestChunk = std::max(part.longestChunk, chunker.ChunkFileBytes());
                    ++part.records;
                }
                part.stopped = chunker.Halted() == RecordChunker::Halt::Stopped;
                part.chunkTooLong = chunker.Halted() == RecordChunker::Halt::TooLong;
            } catch (const std::bad_alloc&) {
                part.outOfMemory = true;
            }
        });
        for (Part& part : m_parts) {
            if (part.stopped) {
                qCInfo(AdifLog, "first pass stopped after %lld ms", m_clock.elapsed());
                return LoadOutcome::Stopped;
            }
            if (part.outOfMemory || part.chunkTooLong) {
                qCInfo(AdifLog, "%s in the first pass",
                       part.outOfMemory ? "out of memory" : "a record too long for the memory");
                m_table.outOfMemory = part.outOfMemory;
                m_table.recordTooLong = part.chunkTooLong;
                m_table.bytes = m_maxChunkBytes;
                return LoadOutcome::TooLarge;
            }
            m_longestChunk = std::max<std::uint64_t>(m_longestChunk, part.longestChunk);
            // The parts in file order: a name keeps the spelling of its first appearance.
            for (std::size_t i = 0; i < part.names.Count(); ++i) m_names.Add(part.names.Spelling(i));
            part.firstRow = static_cast<int>(m_records + 1);
            part.records = std::min(part.records, kMaxRecords - m_records);
            m_records += part.records;
        }
        qCInfo(AdifLog, "first pass: %lld records, %zu field names, %lld ms", m_records,
               m_names.Count(), m_clock.restart());
        return std::nullopt;
    }

    // The table's memory, before any of it is taken: a few kilobytes that name a field in
    // every record would otherwise ask for a table of gigabytes. Texts take no more than the
    // file; the "Line" column comes with the load. So do the parts' readings, which all run
    // at once.
    bool FitsInMemory() const {
        TableSize& table = m_table;
        table.rows = m_records + 1;
        table.columns = static_cast<long long>(m_names.Count()) + 1;
        table.records = m_records;
        table.bytes = CellTable::EstimatedBytes(static_cast<std::uint64_t>(table.rows),
                                                static_cast<std::uint64_t>(table.columns));
        table.bytes = Add(table.bytes, m_file.Length());
        std::uint64_t mostRecords = 0;
        for (const Part& part : m_parts) mostRecords = std::max<std::uint64_t>(mostRecords, part.records);
        table.bytes = Add(table.bytes,
                          Times(m_parts.size(),
                                ReadingBytes(m_longestChunk, m_names.Count(),
                                             std::min<std::uint64_t>(mostRecords, kRowsPerBatch), m_bufferBytes)));
        if (table.limit == 0 || table.bytes <= table.limit) return true;
        qCInfo(AdifLog, "a table of %lld x %lld needs %llu bytes, more than %llu", table.rows,
               table.columns, static_cast<unsigned long long>(table.bytes),
               static_cast<unsigned long long>(table.limit));
        return false;
    }

    // A header row of the field names and an empty row for every record, in one write access.
    // Memory that runs out may throw.
    void ShapeTable() {
        m_progress.SetLabel("Reading file ...");
        m_progress.SetPosition(0);
        auto table = m_cells.Write();
        table->DeleteNonFixedRows();
        table->SetFixedColumnCount(0);
        table->SetColumnCount(Columns());
        m_filled.assign(m_names.Count(), 1);
        for (int i = 0; i < Columns(); ++i) {
            const std::size_t c = static_cast<std::size_t>(i);
            if (m_fills) m_filled[c] = m_fills(m_names.Name(c)) ? 1 : 0;
            table->SetColumnSparse(i, !m_filled[c]);  // beside its header, it stays empty
        }
        table->SetRowCount(static_cast<int>(m_records) + 1);
        for (int i = 0; i < Columns(); ++i)
            table->SetItemText(0, i, m_names.Name(static_cast<std::size_t>(i)));
    }

    // The second pass. Each part fills no more rows than the first pass counted in it, and
    // then looks whether another record follows.
    void FillCells() {
        if (m_records == 0 || Columns() == 0) {
            for (Part& part : m_parts) part.filled = part.records;
            return;
        }
        PercentProgress reading(m_progress, m_file.Length());
        RunParts(m_parts, reading, m_progress.ReportsHoldTheJob(), [&](Part& part, const auto& atChunk) {
            try {
                FillPart(part, atChunk);
            } catch (const std::bad_alloc&) {
                part.outOfMemory = true;
            }
        });
    }

    // What the load ends with: the outcome once the file is closed. The table keeps the rows
    // up to the first one the second pass did not fill: so it never shows a row that was not
    // read, and its rows are the file's first records.
    LoadOutcome Ending() {
        long long read = 0;
        bool disagree = false;
        bool outOfMemory = false;
        for (const Part& part : m_parts) outOfMemory = outOfMemory || part.outOfMemory;
        for (const Part& part : m_parts) {
            disagree = disagree || part.moreRecords;
            read += part.filled;
            if (part.filled < part.records) break;
        }
        const bool stopped = read < m_records && m_progress.StopRequested();
        bool hadReadError = false;
        for (const Part& part : m_parts) hadReadError = hadReadError || part.file->HadReadError();
        const bool changed = m_file.ChangedSinceOpen();
        disagree = disagree || (read < m_records && !stopped && !hadReadError && !changed);
        m_table.recordsRead = read;
        qCInfo(AdifLog, "second pass: %lld of %lld rows of %d columns%s%s%s, %lld ms", read, m_records,
               Columns(), stopped ? ", stopped" : "", hadReadError ? ", read error" : "",
               disagree ? ", the passes disagree" : "", m_clock.restart());
        m_parts.clear();
        m_file.Close();
        if (outOfMemory) throw std::bad_alloc();
        if (read < m_records) m_cells.Write()->SetRowCount(static_cast<int>(read) + 1);
        if (m_records == 0) return LoadOutcome::NoRecords;
        if (hadReadError) return LoadOutcome::ReadError;
        if (changed) return LoadOutcome::Changed;
        if (stopped) return LoadOutcome::StoppedPartway;
        return disagree ? LoadOutcome::PassesDisagree : LoadOutcome::Loaded;
    }

    long long Records() const { return m_records; }
    long long RecordsRead() const { return m_table.recordsRead; }
    const FieldNames& Names() const { return m_names; }
    // What the second pass noticed of the file's structure (before Ending).
    ReadNotes Notes() const {
        std::vector<NoteKeeper> parts;
        for (const Part& part : m_parts) parts.push_back(part.notes);
        return NoteKeeper::Join(parts);
    }

private:
    int Columns() const { return static_cast<int>(m_names.Count()); }
    std::function<bool()> StopRequested() const {
        return [this] { return m_progress.StopRequested(); };
    }

    // One part's records: each batch of rows has its values stored outside the lock and is
    // placed under one write access.
    template <class AtChunk>
    void FillPart(Part& part, const AtChunk& atChunk) {
        const int columns = Columns();
        RecordChunker chunker(*part.file, /*firstPass=*/false, StopRequested());
        if (part.insideLine) chunker.StartInsideALine();
        TagLocator locator(m_names);
        TagMarks marks;
        std::string scratch;
        const std::unique_ptr<TextArena::Writer> writer = m_cells.Write()->NewTextWriter();
        // A batch's references, column after column; a part of few records takes few.
        const int batchRows = static_cast<int>(std::min<long long>(kRowsPerBatch, part.records));
        // Each column's references start a cache line after the last column's would: a record
        // stores into many columns at once, and columns a power of two apart would all fall
        // into the same few sets of the cache.
        const std::size_t stride = static_cast<std::size_t>(batchRows) + kRefsPerCacheLine;
        std::vector<CellRef> refs(static_cast<std::size_t>(columns) * stride);
        std::vector<CellRef*> columnRefs(static_cast<std::size_t>(columns));
        // A column that is not filled has none: its cells stay as the table was shaped, empty.
        for (int i = 0; i < columns; ++i)
            columnRefs[static_cast<std::size_t>(i)] =
                m_filled[static_cast<std::size_t>(i)] ? refs.data() + static_cast<std::size_t>(i) * stride : nullptr;
        std::vector<std::pair<std::size_t, adif::ValueRead>> noted;  // of a record, by column
        std::string_view chunk;
        long long done = 0;
        bool more = true;
        while (more && done < part.records) {
            std::fill(refs.begin(), refs.end(), CellRef{});
            int rows = 0;
            while (rows < batchRows && done + rows < part.records) {
                if (m_progress.StopRequested()) {
                    more = false;
                    break;
                }
                atChunk();
                if (!chunker.Next(chunk, &marks)) {
                    more = false;
                    break;
                }
                if (!chunker.IsRecord()) {
                    if (!adif::TrimRight(chunk).empty()) part.notes.TextAfterRecords(chunk);
                    continue;
                }
                const int row = part.firstRow + static_cast<int>(done) + rows;
                // Only the fields the record gives: the other cells of its row stay empty.
                noted.clear();
                locator.ReadFields(chunk, marks, m_bStripBrackets, scratch,
                                   [&](std::size_t i, std::string_view value, const adif::ValueRead& read) {
                                       if (read.type || read.mend != adif::ValueRead::Mend::None)
                                           noted.push_back({i, read});
                                       if (columnRefs[i]) columnRefs[i][rows] = writer->Store(value);
                                   });
                // The notes of a record go by column, whatever the order of its fields.
                std::sort(noted.begin(), noted.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& [column, read] : noted) part.notes.Field(row, static_cast<int>(column), read);
                for (const TagLocator::Repeat& repeat : locator.Repeats()) {
                    std::string_view value;
                    adif::ValueAt(chunk, repeat.tag.pos, repeat.tag.keyLength, m_bStripBrackets, scratch, value, nullptr,
                                  &marks);
                    part.notes.Twice(row, static_cast<int>(repeat.index), value);
                }
                if (!adif::EndsWithRecordEnd(chunk)) part.notes.RecordWithoutEnd(row);
                ++rows;
            }
            m_cells.Write()->SetItemRefs(part.firstRow + static_cast<int>(done), 0, rows, columns,
                                         columnRefs.data(), *writer);
            done += rows;
            part.filled = done;
        }
        // The rest of the part must hold no record: the first pass saw none there. Text that is
        // no record is text after the file's last record.
        while (done == part.records && !m_progress.StopRequested() && chunker.Next(chunk)) {
            if (chunker.IsRecord()) {
                part.moreRecords = true;
                break;
            }
            if (!adif::TrimRight(chunk).empty()) part.notes.TextAfterRecords(chunk);
        }
    }

    CellStore& m_cells;
    IJobProgress& m_progress;
    const bool m_bStripBrackets;
    const FieldFilter& m_fills;
    std::vector<char> m_filled;  // by column: whether the second pass stores its values (ShapeTable)
    AdifFile m_file;
    std::vector<Part> m_parts;
    TableSize& m_table;
    FieldNames m_names;
    long long m_records = 0;
    std::uint64_t m_longestChunk = 0;
    std::size_t m_maxChunkBytes = std::numeric_limits<std::size_t>::max();
    std::uint64_t m_bufferBytes = kDefaultBufferBytes;
    QElapsedTimer m_clock;
};

}  // namespace

LoadOutcome CAdifReader::Load(const std::string& path, bool stripBrackets) {
    m_bStripBrackets = stripBrackets;
    m_table = {};
    m_file = {};
    m_spellings.Clear();
    m_notes = {};
    NoJobProgress unwatched;
    ReadRun run(*m_pCells, m_pProgress ? *m_pProgress : unwatched, m_bStripBrackets, m_fills, m_table);
    const std::optional<LoadOutcome> unopened =
        run.Open(path, m_maxThreads ? m_maxThreads : ParallelThreadLimit(),
                 m_minimumPartBytes ? m_minimumPartBytes : kMinimumPartBytes, m_memoryLimit, m_readBufferBytes);
    m_openError = run.File().OpenError();
    if (unopened) return *unopened;
    m_file = run.File().OpenedIdentity();
    if (const std::optional<LoadOutcome> ended = run.CollectFieldNames()) return *ended;
    // A file without a record is no log: the table shown stays.
    if (run.Records() == 0) return LoadOutcome::NoRecords;
    for (std::size_t i = 0; i < run.Names().Count(); ++i)
        m_spellings.Add(run.Names().Name(i), run.Names().Spelling(i));
    if (!run.FitsInMemory()) return LoadOutcome::TooLarge;
    try {
        run.ShapeTable();
        run.FillCells();
        m_notes = run.Notes();
        const LoadOutcome outcome = run.Ending();
        // The table was shaped: its count is told.
        ReportQsoCount(static_cast<int>(run.RecordsRead()));
        return outcome;
    } catch (const std::bad_alloc&) {
        // Whatever the table holds now is half a table: it goes, and frees what it took.
        qCInfo(AdifLog, "%s: out of memory after the table was shaped", path.c_str());
        m_pCells->Write()->DeleteNonFixedRows();
        m_table.outOfMemory = true;
        m_table.tableKept = false;
        m_notes = {};
        return LoadOutcome::TooLarge;
    }
}
