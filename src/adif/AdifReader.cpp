#include "adif/AdifReader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "adif/AdifFile.h"
#include "adif/AdifLog.h"
#include "adif/AdifText.h"
#include "adif/FieldNames.h"
#include "adif/FileSegments.h"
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
};

// What a part's reading takes beside the table, as it grows with the file: the chunk being
// put together (a string that may have doubled), its copy with the line ends put back and
// those line ends; the read buffer; a batch of cell references; the tags of a record.
std::uint64_t ReadingBytes(std::uint64_t longestChunk, std::uint64_t columns, std::uint64_t batchRows,
                           std::uint64_t buffer) {
    return 4 * longestChunk + buffer + columns * (batchRows * sizeof(CellRef) + sizeof(TagLocator::Tag));
}

constexpr std::uint64_t kDefaultBufferBytes = 256u << 10;

// Saturating arithmetic for estimates that may pass any real size.
std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return a > ~std::uint64_t{0} - b ? ~std::uint64_t{0} : a + b; }
std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > ~std::uint64_t{0} / b ? ~std::uint64_t{0} : a * b;
}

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
    if (m_readBufferBytes) file.SetBufferSize(m_readBufferBytes);
    QElapsedTimer clock;
    clock.start();
    const MemoryLimit limit =
        m_memoryLimit ? MemoryLimit{m_memoryLimit, "the limit set for it"} : MemoryLimitForTables();
    m_table.limit = limit.bytes;
    m_table.limitSource = limit.source;
    const unsigned threads = m_maxThreads ? m_maxThreads : ParallelThreadLimit();
    std::vector<Part> parts(0);
    {
        const auto segments = SplitAtRecordEnds(file, std::max(threads, 1u),
                                                m_minimumPartBytes ? m_minimumPartBytes : kMinimumPartBytes);
        std::vector<Part> made(segments.size());
        for (std::size_t k = 0; k < segments.size(); ++k) {
            made[k].file = file.Part(segments[k].begin, segments[k].end);
            made[k].insideLine = segments[k].insideLine;
        }
        parts.swap(made);
    }
    qCInfo(AdifLog, "%s: %llu bytes, read in %zu part(s)", path.c_str(),
           static_cast<unsigned long long>(file.Length()), parts.size());
    const auto readError = [&] {
        for (const Part& part : parts)
            if (part.file->HadReadError()) return true;
        return false;
    };

    const auto stopRequested = [&progress] { return progress.StopRequested(); };
    // A chunk of one record may take a share of the memory (ReadingBytes), no more; a record
    // of a megabyte is always let through (when even that does not fit, the memory runs out).
    const std::uint64_t chunkLimit =
        limit.bytes ? std::max<std::uint64_t>(limit.bytes / 4 / parts.size(), 1u << 20) : ~std::uint64_t{0};
    const std::size_t maxChunkBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunkLimit, std::numeric_limits<std::size_t>::max()));

    // First pass: field names and record count. A stop here cancels the load.
    PercentProgress collecting(progress, file.Length(), "Collecting tags ...");
    RunParts(parts, collecting, [&](Part& part, const auto& atChunk) {
        try {
            RecordChunker chunker(*part.file, /*firstPass=*/true, stopRequested, maxChunkBytes);
            if (part.insideLine) chunker.StartInsideALine();
            std::string_view chunk;
            for (;;) {
                if (progress.StopRequested()) {
                    part.stopped = true;
                    return;
                }
                atChunk();
                if (!chunker.Next(chunk)) break;
                if (!chunker.IsRecord()) continue;
                part.names.CollectFrom(chunk);
                part.longestChunk = std::max(part.longestChunk, chunker.ChunkFileBytes());
                ++part.records;
            }
            part.stopped = chunker.Halted() == RecordChunker::Halt::Stopped;
            part.chunkTooLong = chunker.Halted() == RecordChunker::Halt::TooLong;
        } catch (const std::bad_alloc&) {
            part.outOfMemory = true;
        }
    });
    FieldNames names;
    long long records = 0;
    std::uint64_t longestChunk = 0;
    for (Part& part : parts) {
        if (part.stopped) {
            qCInfo(AdifLog, "first pass stopped after %lld ms", clock.elapsed());
            return LoadOutcome::Stopped;
        }
        if (part.outOfMemory || part.chunkTooLong) {
            qCInfo(AdifLog, "%s: %s in the first pass", path.c_str(),
                   part.outOfMemory ? "out of memory" : "a record too long for the memory");
            m_table.outOfMemory = part.outOfMemory;
            m_table.recordTooLong = part.chunkTooLong;
            m_table.bytes = maxChunkBytes;
            return LoadOutcome::TooLarge;
        }
        longestChunk = std::max<std::uint64_t>(longestChunk, part.longestChunk);
        // The parts in file order: a name keeps the spelling of its first appearance.
        for (std::size_t i = 0; i < part.names.Count(); ++i) names.Add(part.names.Spelling(i));
        part.firstRow = static_cast<int>(records + 1);
        part.records = std::min(part.records, kMaxRecords - records);
        records += part.records;
    }

    qCInfo(AdifLog, "first pass: %lld records, %zu field names, %lld ms", records, names.Count(),
           clock.restart());

    // The table's memory, before any of it is taken: a few kilobytes that name a field in
    // every record would otherwise ask for a table of gigabytes. Texts take no more than the
    // file; the "Line" column comes with the load.
    // So do the parts' readings, which all run at once.
    m_spellings.Clear();
    for (std::size_t i = 0; i < names.Count(); ++i) m_spellings.Add(names.Name(i), names.Spelling(i));
    m_table.rows = records + 1;
    m_table.columns = static_cast<long long>(names.Count()) + 1;
    m_table.records = records;
    m_table.bytes = CellTable::EstimatedBytes(static_cast<std::uint64_t>(m_table.rows),
                                              static_cast<std::uint64_t>(m_table.columns));
    m_table.bytes = Add(m_table.bytes, file.Length());
    std::uint64_t mostRecords = 0;
    for (const Part& part : parts) mostRecords = std::max<std::uint64_t>(mostRecords, part.records);
    m_table.bytes =
        Add(m_table.bytes,
            Times(parts.size(), ReadingBytes(longestChunk, names.Count(),
                                             std::min<std::uint64_t>(mostRecords, kRowsPerBatch),
                                             m_readBufferBytes ? m_readBufferBytes : kDefaultBufferBytes)));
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
    const auto outOfMemory = [&](const char* when) {
        // Whatever the grid holds now is half a table: it goes, and frees what it took.
        qCInfo(AdifLog, "%s: out of memory %s", path.c_str(), when);
        m_pGrid->Cells().Write()->DeleteNonFixedRows();
        m_table.outOfMemory = true;
        m_table.gridKept = false;
        return LoadOutcome::TooLarge;
    };
    try {
        auto table = m_pGrid->Cells().Write();
        table->DeleteNonFixedRows();
        table->SetFixedColumnCount(0);
        table->SetColumnCount(columns);
        table->SetRowCount(static_cast<int>(records) + 1);
        for (int i = 0; i < columns; ++i) table->SetItemText(0, i, names.Name(static_cast<std::size_t>(i)));
    } catch (const std::bad_alloc&) {
        return outOfMemory("while shaping the grid");
    }

    // Second pass: filling the cells. Each part fills no more rows than the first pass
    // counted in it, and then looks whether another record follows.
    if (records > 0 && columns > 0) {
        PercentProgress reading(progress, file.Length());
        RunParts(parts, reading, [&](Part& part, const auto& atChunk) {
          try {
            RecordChunker chunker(*part.file, /*firstPass=*/false, stopRequested);
            if (part.insideLine) chunker.StartInsideALine();
            TagLocator locator(names);
            std::string scratch;
            // The values are stored outside the lock; a batch of rows is placed under it.
            const std::unique_ptr<TextArena::Writer> writer = m_pGrid->Cells().Write()->NewTextWriter();
            // A batch's references, column after column; a part of few records takes few.
            const int batchRows = static_cast<int>(std::min<long long>(kRowsPerBatch, part.records));
            std::vector<CellRef> refs(static_cast<std::size_t>(columns) * static_cast<std::size_t>(batchRows));
            std::vector<CellRef*> columnRefs(static_cast<std::size_t>(columns));
            for (int i = 0; i < columns; ++i)
                columnRefs[static_cast<std::size_t>(i)] =
                    refs.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(batchRows);
            std::string_view chunk;
            long long done = 0;
            bool more = true;
            while (more && done < part.records) {
                int rows = 0;
                while (rows < batchRows && done + rows < part.records) {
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
                part.filled = done;
            }
            // The rest of the part must hold no record: the first pass saw none there.
            while (done == part.records && !progress.StopRequested() && chunker.Next(chunk))
                if (chunker.IsRecord()) {
                    part.moreRecords = true;
                    break;
                }
          } catch (const std::bad_alloc&) {
            part.outOfMemory = true;
          }
        });
    } else {
        for (Part& part : parts) part.filled = part.records;
    }

    // Ending. The grid keeps the rows up to the first one the second pass did not fill: so
    // it never shows a row that was not read, and its rows are the file's first records.
    long long read = 0;
    bool disagree = false;
    for (const Part& part : parts) {
        if (part.outOfMemory) return outOfMemory("in the second pass");
        disagree = disagree || part.moreRecords;
        read += part.filled;
        if (part.filled < part.records) break;
    }
    const bool stopped = read < records && progress.StopRequested();
    const bool hadReadError = readError();
    const bool changed = file.ChangedSinceOpen();
    disagree = disagree || (read < records && !stopped && !hadReadError && !changed);
    m_table.recordsRead = read;
    qCInfo(AdifLog, "second pass: %lld of %lld rows of %d columns%s%s%s, %lld ms", read, records,
           columns, stopped ? ", stopped" : "", hadReadError ? ", read error" : "",
           disagree ? ", the passes disagree" : "", clock.restart());
    parts.clear();
    file.Close();
    if (read < records) m_pGrid->Cells().Write()->SetRowCount(static_cast<int>(read) + 1);
    // The grid was shaped: its count is told, also when it is 0.
    ReportQsoCount(static_cast<int>(read));
    if (records == 0) return LoadOutcome::NoRecords;
    progress.SetLabel("Filling the grid ...");
    // The style is read first: sizing takes the store's write lock, which the read lock of
    // the same expression would block for good.
    const int autoSizeStyle = m_pGrid->Cells().Read()->GetAutoSizeStyle();
    m_pGrid->AutoSizeColumns(autoSizeStyle);
    // The grid has no fixed column here; the "Line" column that the load adds next keeps the
    // width it is sized to, and the spare width goes to the fields.
    if (columns <= 10) m_pGrid->ExpandColumnsToFit(false);
    qCInfo(AdifLog, "columns sized%s, %lld ms", columns <= 10 ? " and stretched" : "",
           clock.elapsed());
    if (hadReadError) return LoadOutcome::ReadError;
    if (changed) return LoadOutcome::Changed;
    if (stopped) return LoadOutcome::StoppedPartway;
    return disagree ? LoadOutcome::PassesDisagree : LoadOutcome::Loaded;
}
