#include "check/Statistics.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/CellNumbers.h"
#include "base/JobProgress.h"
#include "base/ParallelFor.h"
#include "check/BandPlan.h"
#include "check/DistinctTexts.h"
#include "check/ListLines.h"
#include "table/CellStore.h"
#include "table/FieldSort.h"
#include "table/TextCase.h"

namespace {

constexpr char kCollectingLabel[] = "Collecting QSOs ...";

// Rows one thread counts at a time.
constexpr int kRowsPerBlock = 1024;
// The distinct callsigns are kept in this many sets, each of the callsigns whose hashes begin
// with its number, so that the sets take them in on several threads at once.
constexpr int kCallsignSetBits = 4;
constexpr int kCallsignSets = 1 << kCallsignSetBits;

// The code a DXCC text stands for, read as atoi reads it; 0 when no entity counts for it.
int EntityCode(std::string_view text) {
    if (text.empty())
        return 0;
    const long long code = ReadInteger(text);
    return code >= 1 && code < kEntityCodes ? static_cast<int>(code) : 0;
}

// The bands one thread has met, numbered in the order it met them. A key is a BAND cell's
// text, whose band is the text in upper case, or (without a BAND column) the band of a FREQ
// cell itself. A log holds few distinct keys, so each is converted once.
class BandNumbers {
public:
    explicit BandNumbers(bool fromBandTexts) : m_bFromBandTexts(fromBandTexts) {}

    std::uint32_t NumberOf(std::string_view key) {
        if (key.size() > sizeof(std::uint64_t))
            return NumberInMap(key);
        // Most keys are short: they are looked up by their bytes in a small cache first.
        // An empty cell's text may have no bytes at all to copy from (a null pointer).
        std::uint64_t bytes = 0;
        if (!key.empty())
            std::memcpy(&bytes, key.data(), key.size());
        CacheEntry& entry = m_cache[(bytes * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits)];
        if (entry.length != key.size() || entry.bytes != bytes)
            entry = {bytes, static_cast<std::uint32_t>(key.size()), NumberInMap(key)};
        return entry.number;
    }
    const std::string& Band(std::uint32_t number) const { return m_bands[number]; }
    std::size_t Count() const { return m_bands.size(); }

private:
    static constexpr int kCacheBits = 6;
    struct CacheEntry {
        std::uint64_t bytes = 0;
        std::uint32_t length = ~0u;  // none
        std::uint32_t number = 0;
    };

    std::uint32_t NumberInMap(std::string_view key) {
        m_key.assign(key);
        const auto [found, isNew] =
            m_numbers.try_emplace(m_key, static_cast<std::uint32_t>(m_bands.size()));
        if (isNew)
            m_bands.push_back(m_bFromBandTexts ? UpperCaseText(key) : m_key);
        return found->second;
    }

    const bool m_bFromBandTexts;
    std::unordered_map<std::string, std::uint32_t> m_numbers;
    std::vector<std::string> m_bands;
    std::string m_key;  // one buffer for every lookup
    CacheEntry m_cache[1 << kCacheBits];
};

// What the counting takes from one row for its tallies, worked out on any thread.
struct CountedRow {
    std::uint32_t band;    // in the BandNumbers of the thread that read the row
    std::uint32_t entity;  // its code, 0 for none
};

// A callsign on its way into its set; its bytes are a copy in the block that read it.
struct PendingCall {
    std::uint64_t hash;
    std::uint32_t offset;
    std::uint32_t length;
};

// The statistics' row loop. Blocks of rows are read in order on several threads, each under a read lock
// of its own; a block copies its callsigns and sorts them by the set they go to. Meanwhile
// the calling thread, which holds no lock, reports the rows that are done one after the other.
// Then the sets take in the callsigns, each on a thread, and the bands and entities are
// added up in row order, so that the tallies come in the order in which their bands first
// occur. A stop is seen before each row; only the rows before the first one not read count,
// so that the result is that of one row after the other.
class StatisticsRowLoop {
public:
    StatisticsRowLoop(const StatisticsColumns& columns, int rows, IJobProgress& progress)
        : m_columns(columns),
          m_rows(rows),
          m_progress(progress),
          m_blocks(static_cast<std::size_t>((rows - 1 + kRowsPerBlock - 1) / kRowsPerBlock)),
          m_counted(static_cast<std::size_t>(rows - 1)) {
        for (unsigned worker = 0; worker < ParallelThreadLimit(); ++worker)
            m_bandNumbers.emplace_back(columns.band >= 0);
        m_tallyOfNumber.resize(m_bandNumbers.size());
    }

    LogStatistics Run(const CellStore& cells) {
        PercentProgress percent(m_progress, static_cast<std::uint64_t>(m_rows), kCollectingLabel);
        ParallelOptions options;
        options.whileWaiting = [&] { Report(percent); };
        ParallelFor(
            m_blocks.size(),
            [&](std::size_t block, unsigned worker) { ReadBlock(cells, block, worker); }, options);
        const int counted = DoneUpTo();
        TakeCallsignsAndAddUp(counted);

        LogStatistics statistics;
        statistics.qsos = m_rows - 1;
        for (const DistinctTexts& callsigns : m_callsigns)
            statistics.uniqueCallsigns += static_cast<int>(callsigns.Size());
        statistics.bands = std::move(m_tallies);
        return statistics;
    }

private:
    // What a block of rows gave: the thread that read it, its callsigns (their bytes one
    // after the other, then each by its set) and the end of its rows read, -1 until then.
    struct Block {
        unsigned worker = 0;
        std::string callBytes;
        std::vector<PendingCall> calls[kCallsignSets];
        std::atomic<int> end{-1};
    };

    int BlockBegin(std::size_t block) const { return 1 + static_cast<int>(block) * kRowsPerBlock; }
    int BlockEnd(std::size_t block) const {
        return std::min(m_rows, BlockBegin(block) + kRowsPerBlock);
    }

    void ReadBlock(const CellStore& cells, std::size_t index, unsigned worker) {
        Block& block = m_blocks[index];
        block.worker = worker;
        int row = BlockBegin(index);
        const int end = BlockEnd(index);
        if (!m_bStopped) {
            // Room for what a block of short callsigns usually gives, in one allocation each.
            block.callBytes.reserve(static_cast<std::size_t>(end - row) * 8);
            for (auto& calls : block.calls)
                calls.reserve(2 * kRowsPerBlock / kCallsignSets);
            const auto table = cells.Read();
            ReadRows(*table, row, end, m_bandNumbers[worker], block);
        }
        block.end.store(row, std::memory_order_release);
    }

    // Rows `row` to end - 1 or up to a stop; `row` ends after the last row read.
    void ReadRows(const CellTable& table, int& row, int end, BandNumbers& bands, Block& block) {
        const CellTable::ColumnTexts calls = table.GetColumnTexts(m_columns.call);
        const bool fromBandTexts = m_columns.band >= 0;
        const CellTable::ColumnTexts bandTexts =
            table.GetColumnTexts(fromBandTexts ? m_columns.band : m_columns.freq);
        std::optional<CellTable::ColumnTexts> dxcc;
        if (m_columns.dxcc >= 0)
            dxcc = table.GetColumnTexts(m_columns.dxcc);
        for (; row < end; ++row) {
            if (m_progress.StopRequested()) {
                m_bStopped = true;
                return;
            }
            CountedRow& counted = m_counted[static_cast<std::size_t>(row - 1)];
            counted.band =
                bands.NumberOf(fromBandTexts ? bandTexts[row] : BandFromFrequency(bandTexts[row]));
            counted.entity = static_cast<std::uint32_t>(dxcc ? EntityCode((*dxcc)[row]) : 0);
            if (calls.IsEmpty(row))
                continue;
            const std::string_view call = calls[row];
            const std::uint64_t hash = DistinctTexts::Hash(call);
            block.calls[hash >> (64 - kCallsignSetBits)].push_back(
                {hash, static_cast<std::uint32_t>(block.callBytes.size()),
                 static_cast<std::uint32_t>(call.size())});
            block.callBytes.append(call);
        }
    }

    // The end of the rows read one after the other: up to the first block that stopped, or
    // that is not done yet. Blocks after a stopped one count for nothing.
    int DoneUpTo() {
        int done = 1;
        for (m_doneBlocks = 0; m_doneBlocks < m_blocks.size();) {
            const int end = m_blocks[m_doneBlocks].end.load(std::memory_order_acquire);
            if (end < 0)
                break;
            done = end;
            ++m_doneBlocks;
            if (end < BlockEnd(m_doneBlocks - 1))
                break;  // stopped
        }
        return done;
    }

    // Every share of the rows done one after the other that has not been reported yet.
    void Report(PercentProgress& percent) {
        const std::uint64_t done = static_cast<std::uint64_t>(DoneUpTo());
        for (std::uint64_t row = percent.NextReport();
             row <= done && row < static_cast<std::uint64_t>(m_rows); row = percent.NextReport())
            percent.Report(row);
    }

    // Two kinds of work side by side, neither touching what the other does: the callsigns of
    // the blocks done, each set on a thread, and the bands and entities of rows 1 to end - 1.
    void TakeCallsignsAndAddUp(int end) {
        ParallelFor(1 + kCallsignSets, [&](std::size_t item, unsigned) {
            if (item == 0) {
                AddUp(end);
                return;
            }
            DistinctTexts& callsigns = m_callsigns[item - 1];
            for (std::size_t block = 0; block < m_doneBlocks; ++block) {
                const std::string_view bytes = m_blocks[block].callBytes;
                for (const PendingCall& call : m_blocks[block].calls[item - 1])
                    callsigns.Add(bytes.substr(call.offset, call.length), call.hash);
            }
            callsigns.Flush();
        });
    }

    // The bands and entities of rows 1 to end - 1, in row order.
    void AddUp(int end) {
        for (int row = 1; row < end; ++row) {
            const std::size_t i = static_cast<std::size_t>(row - 1);
            const unsigned worker = m_blocks[i / kRowsPerBlock].worker;
            BandTally& tally = TallyOf(worker, m_counted[i].band);
            ++tally.qsos;
            if (const std::uint32_t code = m_counted[i].entity) {
                if (tally.entities.empty())
                    tally.entities.assign(kEntityCodes, 0);
                ++tally.entities[code];
            }
        }
    }

    // The tally of a band a thread numbered; a new one at the end for a band not seen before.
    BandTally& TallyOf(unsigned worker, std::uint32_t number) {
        std::vector<int>& tallyOf = m_tallyOfNumber[worker];
        if (number >= tallyOf.size())
            tallyOf.resize(m_bandNumbers[worker].Count(), -1);
        int& index = tallyOf[number];
        if (index < 0) {
            const std::string& band = m_bandNumbers[worker].Band(number);
            const auto [found, isNew] = m_tallyIndex.try_emplace(band, m_tallies.size());
            if (isNew)
                m_tallies.push_back({band, 0, {}});
            index = static_cast<int>(found->second);
        }
        return m_tallies[static_cast<std::size_t>(index)];
    }

    const StatisticsColumns m_columns;
    const int m_rows;
    IJobProgress& m_progress;
    std::vector<Block> m_blocks;
    std::vector<CountedRow> m_counted;  // by row, from row 1
    std::atomic<bool> m_bStopped{false};
    std::size_t m_doneBlocks = 0;                   // as DoneUpTo() found them
    std::vector<BandNumbers> m_bandNumbers;         // one per thread
    std::vector<std::vector<int>> m_tallyOfNumber;  // per thread: band number -> its tally
    std::unordered_map<std::string, std::size_t> m_tallyIndex;  // band -> its tally
    std::vector<BandTally> m_tallies;
    DistinctTexts m_callsigns[kCallsignSets];
};

}  // namespace

int BandTally::CountedEntities() const {
    return static_cast<int>(
        std::count_if(entities.begin(), entities.end(), [](std::int32_t n) { return n > 0; }));
}

StatisticsColumns FindStatisticsColumns(const CellTable& table) {
    StatisticsColumns columns;
    const struct {
        std::string_view name;
        int StatisticsColumns::*column;
    } kFields[] = {
        {"CALL", &StatisticsColumns::call}, {"DXCC", &StatisticsColumns::dxcc},
        {"BAND", &StatisticsColumns::band}, {"FREQ", &StatisticsColumns::freq},
        {"MODE", &StatisticsColumns::mode},
    };
    if (table.GetRowCount() == 0)
        return columns;
    for (int c = table.GetFixedColumnCount(); c < table.GetColumnCount(); ++c) {
        // The same white space as around the names of the reference lists.
        const std::string_view header = TrimWhiteSpace(table.GetItemTextView(0, c));
        for (const auto& field : kFields)
            if (header == field.name)
                columns.*field.column = c;
    }
    return columns;
}

std::optional<LogStatistics> CountStatistics(const CellStore& cells, IJobProgress& progress) {
    int rows = 0;
    StatisticsColumns columns;
    {
        const auto table = cells.Read();
        rows = table->GetRowCount();
        columns = FindStatisticsColumns(*table);
    }
    if (!columns.AreEnough())
        return std::nullopt;
    return StatisticsRowLoop(columns, rows, progress).Run(cells);
}

void FillBandTable(CellTable& table, const std::vector<BandTally>& bands) {
    table.SetColumnCount(3);
    table.SetRowCount(1);
    table.SetFixedRowCount(1);
    table.SetFixedColumnCount(0);
    table.SetItemText(0, 0, "BAND");
    table.SetItemText(0, 1, "QSOs");
    table.SetItemText(0, 2, "DXCC");
    for (const BandTally& tally : bands) {
        const int row = table.InsertRow("");
        table.SetItemText(row, 0, tally.band);
        table.SetItemText(row, 1, std::to_string(tally.qsos));
        if (const int entities = tally.CountedEntities())
            table.SetItemText(row, 2, std::to_string(entities));
    }
    SortRows(table, FieldSortKind::Text, 0, true);
}
