#include "validate/Duplicates.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/CellNumbers.h"
#include "base/ParallelFor.h"
#include "standard/AdifTables.h"
#include "table/CellTable.h"
#include "base/AsciiCase.h"
#include "validate/ValueForms.h"

namespace {

// Rows whose keys one pool thread reads at a time.
constexpr int kRowsPerBlock = 8192;
// The buckets of hashes that are sorted and walked on their own.
constexpr std::size_t kBucketBits = 8;
constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;

std::string_view Trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string_view TextOf(const CellTable& table, int row, int column) {
    return column < 0 ? std::string_view() : Trimmed(table.GetItemTextView(row, column));
}

// A hash of the key's texts as they compare, letter case aside: keys that are equal hash
// alike; the walk over the sorted keys tells apart the rare different ones that do too.
class KeyHash {
public:
    void Add(std::string_view text) {
        for (const char c : text)
            Mix(static_cast<unsigned char>(UpperAscii(c)));
        Mix(0x100);  // ends the text, so "AB" "C" and "A" "BC" differ
    }
    std::uint64_t Value() const {
        std::uint64_t h = m_hash;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }

private:
    void Mix(unsigned value) { m_hash = (m_hash ^ value) * 0x100000001B3ull; }
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

// 32 bits are enough: a million keys give some hundred pairs of different keys of one hash,
// and those are told apart where it matters.
std::uint32_t HashOf(const DuplicateKey& key) {
    KeyHash hash;
    hash.Add(key.call);
    hash.Add(key.band);
    hash.Add(key.mode);
    hash.Add(key.submode);
    return static_cast<std::uint32_t>(hash.Value() >> 32);
}

bool SameKey(const DuplicateKey& a, const DuplicateKey& b) {
    return EqualFolded(a.call, b.call) && EqualFolded(a.band, b.band) &&
           EqualFolded(a.mode, b.mode) && EqualFolded(a.submode, b.submode);
}

int CompareKeys(const DuplicateKey& a, const DuplicateKey& b) {
    if (const int c = CompareFolded(a.call, b.call))
        return c;
    if (const int c = CompareFolded(a.band, b.band))
        return c;
    if (const int c = CompareFolded(a.mode, b.mode))
        return c;
    return CompareFolded(a.submode, b.submode);
}

// A row as the comparison sorts it: 16 bytes.
struct Entry {
    std::uint32_t hash;
    int row;
    long long seconds;
};
static_assert(sizeof(Entry) == 16, "an entry a row, kept small");

std::size_t BucketOf(const Entry& e) {
    return static_cast<std::size_t>(e.hash >> (32 - kBucketBits));
}

bool EntryOrder(const Entry& a, const Entry& b) {
    if (a.hash != b.hash)
        return a.hash < b.hash;
    if (a.seconds != b.seconds)
        return a.seconds < b.seconds;
    return a.row < b.row;
}

// Whether every field but the fixed ones ("Line") holds the same text in both rows.
bool SameFields(const CellTable& table, int a, int b) {
    for (int c = table.GetFixedColumnCount(); c < table.GetColumnCount(); ++c)
        if (table.GetItemTextView(a, c) != table.GetItemTextView(b, c))
            return false;
    return true;
}

// The records of one key in time order: the first kept, those within the window after it its
// duplicates, the next beyond it the first of a group of its own. The records of one hash are
// nearly always of one key; `sameKey` tells, for a record within the window, whether it is the
// first's. False when one is not: the hash holds more keys, and nothing was added.
template <class SameKey>
bool GroupInTime(const CellTable& table, const Entry* begin, const Entry* end, long long window,
                 const SameKey& sameKey, std::vector<Duplicate>& out) {
    const std::size_t before = out.size();
    const Entry* first = begin;
    for (const Entry* e = begin + 1; e < end; ++e) {
        const long long after = e->seconds - first->seconds;
        if (after > window) {
            first = e;
            continue;
        }
        if (!sameKey(first->row, e->row)) {
            out.resize(before);
            return false;
        }
        out.push_back(
            {e->row, first->row, static_cast<int>(after), SameFields(table, e->row, first->row)});
    }
    return true;
}

// The duplicates among the entries of one bucket, sorted: run by run of one hash.
void GroupBucket(const CellTable& table, const DuplicateColumns& columns, const DuplicateRule& rule,
                 Entry* entries, Entry* entriesEnd, long long window, std::vector<Duplicate>& out) {
    for (Entry* begin = entries; begin < entriesEnd;) {
        Entry* stop = begin + 1;
        while (stop < entriesEnd && stop->hash == begin->hash)
            ++stop;
        Entry* const run = begin;
        begin = stop;
        if (stop - run < 2)
            continue;
        // Only records within the window of each other are compared by key: where the first
        // record of a group and one within its window differ, the keys of the hash are sorted
        // apart, each key's records staying in time order, and grouped one by one.
        int keyRow = -1;
        DuplicateKey firstKey;
        const auto sameKey = [&](int first, int row) {
            if (keyRow != first)
                firstKey = DuplicateKeyOf(table, columns, rule, keyRow = first);
            return SameKey(firstKey, DuplicateKeyOf(table, columns, rule, row));
        };
        if (GroupInTime(table, run, stop, window, sameKey, out))
            continue;
        const auto keyOf = [&](const Entry& e) {
            return DuplicateKeyOf(table, columns, rule, e.row);
        };
        std::stable_sort(run, stop, [&](const Entry& a, const Entry& b) {
            return CompareKeys(keyOf(a), keyOf(b)) < 0;
        });
        for (Entry* key = run; key < stop;) {
            const DuplicateKey first = keyOf(*key);
            Entry* keyEnd = key + 1;
            while (keyEnd < stop && SameKey(first, keyOf(*keyEnd)))
                ++keyEnd;
            GroupInTime(
                table, key, keyEnd, window, [](int, int) { return true; }, out);
            key = keyEnd;
        }
    }
}

struct ModeGroup {
    std::string_view mode;
    std::string_view group;
};

// The modes whose group is not DATA, the group of every other mode ADIF knows.
constexpr ModeGroup kModeGroups[] = {
    {"CW", "CW"},     {"AM", "PHONE"},           {"FM", "PHONE"},
    {"SSB", "PHONE"}, {"DIGITALVOICE", "PHONE"}, {"ATV", "IMAGE"},
    {"FAX", "IMAGE"}, {"SSTV", "IMAGE"},
};

// MODE and SUBMODE as they compare: a MODE that ADIF has as a submode only (or as an
// import-only mode beside its submode, as PCW), with no other SUBMODE, as its mode and it.
void ReadMode(std::string_view& mode, std::string_view& submode) {
    const AdifEnumValue* known = FindAdifMode(mode);
    if (known && !known->importOnly)
        return;
    const AdifEnumValue* asSubmode = FindAdifSubmode(mode);
    if (!asSubmode || (!submode.empty() && !AdifSame(submode, mode)))
        return;
    submode = mode;
    mode = asSubmode->scope;
}

}  // namespace

const Duplicate* Duplicates::Of(int row) const {
    const auto found = std::lower_bound(byRow.begin(), byRow.end(), row,
                                        [](const Duplicate& d, int r) { return d.row < r; });
    return found != byRow.end() && found->row == row ? &*found : nullptr;
}

std::vector<Duplicate> Duplicates::InGroupOrder() const {
    std::vector<Duplicate> ordered = byRow;
    std::sort(ordered.begin(), ordered.end(), [](const Duplicate& a, const Duplicate& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.seconds != b.seconds)
            return a.seconds < b.seconds;
        return a.row < b.row;
    });
    return ordered;
}

int Duplicates::Groups() const {
    std::vector<int> firsts;
    firsts.reserve(byRow.size());
    for (const Duplicate& d : byRow)
        firsts.push_back(d.first);
    std::sort(firsts.begin(), firsts.end());
    return static_cast<int>(std::unique(firsts.begin(), firsts.end()) - firsts.begin());
}

DuplicateColumns FindDuplicateColumns(const CellTable& table) {
    DuplicateColumns columns;
    const struct {
        std::string_view name;
        int* column;
    } wanted[] = {{"CALL", &columns.call},       {"BAND", &columns.band},
                  {"FREQ", &columns.freq},       {"MODE", &columns.mode},
                  {"SUBMODE", &columns.submode}, {"QSO_DATE", &columns.date},
                  {"TIME_ON", &columns.time}};
    for (int c = table.GetColumnCount() - 1; c >= table.GetFixedColumnCount(); --c)
        for (const auto& field : wanted)
            if (EqualFolded(table.GetItemTextView(0, c), field.name))
                *field.column = c;
    return columns;
}

bool DuplicateColumns::CanCompare() const {
    return call >= 0 && (band >= 0 || freq >= 0) && mode >= 0 && date >= 0 && time >= 0;
}

DuplicateKey DuplicateKeyOf(const CellTable& table, const DuplicateColumns& columns,
                            const DuplicateRule& rule, int row) {
    DuplicateKey key;
    key.call = TextOf(table, row, columns.call);
    key.band = TextOf(table, row, columns.band);
    if (const AdifBand* band = key.band.empty() ? nullptr : FindAdifBand(key.band))
        key.band = band->name;
    if (key.band.empty()) {
        const std::string_view freq = TextOf(table, row, columns.freq);
        if (const AdifBand* band =
                freq.empty() ? nullptr : AdifBandForFrequency(ReadCellNumber(freq)))
            key.band = band->name;
    }
    key.mode = TextOf(table, row, columns.mode);
    key.submode = TextOf(table, row, columns.submode);
    ReadMode(key.mode, key.submode);
    if (rule.modeGroup) {
        key.mode = ModeGroupOf(key.mode, key.submode);
        key.submode = {};
    }
    long days = 0, seconds = 0;
    key.comparable = !key.call.empty() && !key.band.empty() && !key.mode.empty() &&
                     ReadAdifDate(TextOf(table, row, columns.date), days) &&
                     ReadAdifTime(TextOf(table, row, columns.time), seconds);
    key.seconds = key.comparable ? static_cast<long long>(days) * 86400 + seconds : 0;
    return key;
}

Duplicates FindDuplicates(const CellTable& table, const DuplicateRule& rule) {
    Duplicates found;
    const int firstRow = std::min(std::max(table.GetFixedRowCount(), 1), table.GetRowCount());
    const int rows = table.GetRowCount() - firstRow;
    found.records = rows;
    const DuplicateColumns columns = FindDuplicateColumns(table);
    if (!columns.CanCompare()) {
        found.notCompared = rows;
        return found;
    }

    // Each row's key, hashed, on the pool, block by block, with how many of the block's rows
    // go into each bucket (the top bits of the hash); a row that cannot be compared gets row -1.
    std::vector<Entry> entries(static_cast<std::size_t>(rows));
    const std::size_t blocks = (static_cast<std::size_t>(rows) + kRowsPerBlock - 1) / kRowsPerBlock;
    std::vector<std::array<std::uint32_t, kBuckets>> counts(blocks);
    ParallelFor(blocks, [&](std::size_t block, unsigned) {
        const int begin = static_cast<int>(block) * kRowsPerBlock;
        const int end = std::min(rows, begin + kRowsPerBlock);
        counts[block].fill(0);
        for (int i = begin; i < end; ++i) {
            const DuplicateKey key = DuplicateKeyOf(table, columns, rule, firstRow + i);
            Entry& entry = entries[static_cast<std::size_t>(i)];
            entry =
                key.comparable ? Entry{HashOf(key), firstRow + i, key.seconds} : Entry{0, -1, 0};
            if (key.comparable)
                ++counts[block][BucketOf(entry)];
        }
    });

    // The entries by bucket, each block's in the places the counts give it: the buckets are
    // then sorted and walked on the pool, each on its own, as a hash lies in one bucket only.
    std::vector<std::size_t> bucketStart(kBuckets + 1);
    {
        std::size_t at = 0;
        for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
            bucketStart[bucket] = at;
            for (auto& blockCounts : counts) {
                const std::uint32_t count = blockCounts[bucket];
                blockCounts[bucket] = static_cast<std::uint32_t>(at);
                at += count;
            }
        }
        bucketStart[kBuckets] = at;
    }
    std::vector<Entry> sorted(bucketStart[kBuckets]);
    found.notCompared = rows - static_cast<int>(sorted.size());
    ParallelFor(blocks, [&](std::size_t block, unsigned) {
        const std::size_t begin = block * kRowsPerBlock;
        const std::size_t end = std::min(static_cast<std::size_t>(rows), begin + kRowsPerBlock);
        for (std::size_t i = begin; i < end; ++i)
            if (entries[i].row >= 0)
                sorted[counts[block][BucketOf(entries[i])]++] = entries[i];
    });
    std::vector<Entry>().swap(entries);

    const long long window = static_cast<long long>(std::max(0, rule.windowMinutes)) * 60;
    std::vector<std::vector<Duplicate>> byBucket(kBuckets);
    ParallelFor(kBuckets, [&](std::size_t bucket, unsigned) {
        Entry* const begin = sorted.data() + bucketStart[bucket];
        Entry* const end = sorted.data() + bucketStart[bucket + 1];
        std::sort(begin, end, EntryOrder);
        GroupBucket(table, columns, rule, begin, end, window, byBucket[bucket]);
    });
    std::vector<Entry>().swap(sorted);

    std::size_t total = 0;
    for (const auto& bucket : byBucket)
        total += bucket.size();
    found.byRow.reserve(total);
    for (auto& bucket : byBucket) {
        found.byRow.insert(found.byRow.end(), bucket.begin(), bucket.end());
        std::vector<Duplicate>().swap(bucket);
    }
    std::sort(found.byRow.begin(), found.byRow.end(),
              [](const Duplicate& a, const Duplicate& b) { return a.row < b.row; });
    return found;
}

std::string ShownMode(const DuplicateKey& key) {
    return UpperCopy(key.submode.empty() ? key.mode : key.submode);
}

std::string DifferenceText(int seconds) {
    if (seconds <= 0)
        return "same time";
    const auto unit = [](int count, const char* name) {
        return std::to_string(count) + " " + name + (count == 1 ? "" : "s");
    };
    std::string text;
    const int hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours)
        text = unit(hours, "hour");
    if (minutes)
        text += (text.empty() ? "" : " ") + unit(minutes, "minute");
    if (rest)
        text += (text.empty() ? "" : " ") + unit(rest, "second");
    return text + " later";
}

std::string_view ModeGroupOf(std::string_view mode, std::string_view submode) {
    ReadMode(mode, submode);
    for (const ModeGroup& known : kModeGroups)
        if (AdifSame(mode, known.mode))
            return known.group;
    return FindAdifMode(mode) ? std::string_view("DATA") : mode;
}
