#include "validate/Duplicates.h"

#include <algorithm>
#include <cstdint>

#include "base/CellNumbers.h"
#include "base/ParallelFor.h"
#include "standard/AdifTables.h"
#include "table/CellTable.h"
#include "validate/AsciiCase.h"
#include "validate/ValueForms.h"

namespace {

// Rows whose keys one pool thread reads at a time.
constexpr int kRowsPerBlock = 8192;

std::string_view Trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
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
        for (const char c : text) Mix(static_cast<unsigned char>(UpperAscii(c)));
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

std::uint64_t HashOf(const DuplicateKey& key) {
    KeyHash hash;
    hash.Add(key.call);
    hash.Add(key.band);
    hash.Add(key.mode);
    hash.Add(key.submode);
    return hash.Value();
}

bool SameKey(const DuplicateKey& a, const DuplicateKey& b) {
    return EqualFolded(a.call, b.call) && EqualFolded(a.band, b.band) && EqualFolded(a.mode, b.mode) &&
           EqualFolded(a.submode, b.submode);
}

int CompareKeys(const DuplicateKey& a, const DuplicateKey& b) {
    if (const int c = CompareFolded(a.call, b.call)) return c;
    if (const int c = CompareFolded(a.band, b.band)) return c;
    if (const int c = CompareFolded(a.mode, b.mode)) return c;
    return CompareFolded(a.submode, b.submode);
}

// A row as the comparison sorts it: 24 bytes.
struct Entry {
    std::uint64_t hash;
    long long seconds;
    int row;
};

bool EntryOrder(const Entry& a, const Entry& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    if (a.seconds != b.seconds) return a.seconds < b.seconds;
    return a.row < b.row;
}

// Whether every field but the fixed ones ("Line") holds the same text in both rows.
bool SameFields(const CellTable& table, int a, int b) {
    for (int c = table.GetFixedColumnCount(); c < table.GetColumnCount(); ++c)
        if (table.GetItemTextView(a, c) != table.GetItemTextView(b, c)) return false;
    return true;
}

// The records of one key in time order: the first kept, those within the window after it its
// duplicates, the next beyond it the first of a group of its own.
void GroupInTime(const CellTable& table, const Entry* begin, const Entry* end, long long window,
                 std::vector<Duplicate>& out) {
    const Entry* first = begin;
    for (const Entry* e = begin + 1; e < end; ++e) {
        const long long after = e->seconds - first->seconds;
        if (after > window) {
            first = e;
            continue;
        }
        out.push_back({e->row, first->row, static_cast<int>(after), SameFields(table, e->row, first->row)});
    }
}

struct ModeGroup {
    std::string_view mode;
    std::string_view group;
};

// The modes whose group is not DATA, the group of every other mode ADIF knows.
constexpr ModeGroup kModeGroups[] = {
    {"CW", "CW"},      {"AM", "PHONE"},  {"FM", "PHONE"},  {"SSB", "PHONE"},
    {"DIGITALVOICE", "PHONE"}, {"ATV", "IMAGE"}, {"FAX", "IMAGE"}, {"SSTV", "IMAGE"},
};

// MODE and SUBMODE as they compare: a MODE that ADIF has as a submode only (or as an
// import-only mode beside its submode, as PCW), with no other SUBMODE, as its mode and it.
void ReadMode(std::string_view& mode, std::string_view& submode) {
    const AdifEnumValue* known = FindAdifMode(mode);
    if (known && !known->importOnly) return;
    const AdifEnumValue* asSubmode = FindAdifSubmode(mode);
    if (!asSubmode || (!submode.empty() && !AdifSame(submode, mode))) return;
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
        if (a.first != b.first) return a.first < b.first;
        if (a.seconds != b.seconds) return a.seconds < b.seconds;
        return a.row < b.row;
    });
    return ordered;
}

int Duplicates::Groups() const {
    std::vector<int> firsts;
    firsts.reserve(byRow.size());
    for (const Duplicate& d : byRow) firsts.push_back(d.first);
    std::sort(firsts.begin(), firsts.end());
    return static_cast<int>(std::unique(firsts.begin(), firsts.end()) - firsts.begin());
}

DuplicateColumns FindDuplicateColumns(const CellTable& table) {
    DuplicateColumns columns;
    const struct {
        std::string_view name;
        int* column;
    } wanted[] = {{"CALL", &columns.call}, {"BAND", &columns.band},       {"FREQ", &columns.freq},
                  {"MODE", &columns.mode}, {"SUBMODE", &columns.submode}, {"QSO_DATE", &columns.date},
                  {"TIME_ON", &columns.time}};
    for (int c = table.GetColumnCount() - 1; c >= table.GetFixedColumnCount(); --c)
        for (const auto& field : wanted)
            if (EqualFolded(table.GetItemTextView(0, c), field.name)) *field.column = c;
    return columns;
}

bool DuplicateColumns::CanCompare() const {
    return call >= 0 && (band >= 0 || freq >= 0) && mode >= 0 && date >= 0 && time >= 0;
}

DuplicateKey DuplicateKeyOf(const CellTable& table, const DuplicateColumns& columns, const DuplicateRule& rule,
                            int row) {
    DuplicateKey key;
    key.call = TextOf(table, row, columns.call);
    key.band = TextOf(table, row, columns.band);
    if (const AdifBand* band = key.band.empty() ? nullptr : FindAdifBand(key.band)) key.band = band->name;
    if (key.band.empty()) {
        const std::string_view freq = TextOf(table, row, columns.freq);
        if (const AdifBand* band = freq.empty() ? nullptr : AdifBandForFrequency(ReadCellNumber(freq)))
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

    // Each row's key, hashed, on the pool; a row that cannot be compared gets row -1.
    std::vector<Entry> entries(static_cast<std::size_t>(rows));
    const std::size_t blocks = (static_cast<std::size_t>(rows) + kRowsPerBlock - 1) / kRowsPerBlock;
    ParallelFor(blocks, [&](std::size_t block, unsigned) {
        const int begin = static_cast<int>(block) * kRowsPerBlock;
        const int end = std::min(rows, begin + kRowsPerBlock);
        for (int i = begin; i < end; ++i) {
            const DuplicateKey key = DuplicateKeyOf(table, columns, rule, firstRow + i);
            entries[static_cast<std::size_t>(i)] =
                key.comparable ? Entry{HashOf(key), key.seconds, firstRow + i} : Entry{0, 0, -1};
        }
    });
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.row < 0; }),
                  entries.end());
    found.notCompared = rows - static_cast<int>(entries.size());
    std::sort(entries.begin(), entries.end(), EntryOrder);

    const long long window = static_cast<long long>(std::max(0, rule.windowMinutes)) * 60;
    for (std::size_t at = 0; at < entries.size();) {
        std::size_t end = at + 1;
        while (end < entries.size() && entries[end].hash == entries[at].hash) ++end;
        Entry* const begin = entries.data() + at;
        Entry* const stop = entries.data() + end;
        at = end;
        if (stop - begin < 2) continue;
        // The keys of one hash are nearly always the same; where not, they are sorted apart,
        // each key's records staying in time order.
        const DuplicateKey head = DuplicateKeyOf(table, columns, rule, begin->row);
        const bool oneKey = std::all_of(begin + 1, stop, [&](const Entry& e) {
            return SameKey(head, DuplicateKeyOf(table, columns, rule, e.row));
        });
        if (oneKey) {
            GroupInTime(table, begin, stop, window, found.byRow);
            continue;
        }
        std::stable_sort(begin, stop, [&](const Entry& a, const Entry& b) {
            return CompareKeys(DuplicateKeyOf(table, columns, rule, a.row), DuplicateKeyOf(table, columns, rule, b.row)) < 0;
        });
        for (Entry* key = begin; key < stop;) {
            const DuplicateKey first = DuplicateKeyOf(table, columns, rule, key->row);
            Entry* keyEnd = key + 1;
            while (keyEnd < stop && SameKey(first, DuplicateKeyOf(table, columns, rule, keyEnd->row))) ++keyEnd;
            GroupInTime(table, key, keyEnd, window, found.byRow);
            key = keyEnd;
        }
    }
    std::sort(found.byRow.begin(), found.byRow.end(), [](const Duplicate& a, const Duplicate& b) { return a.row < b.row; });
    return found;
}

std::string ShownMode(const DuplicateKey& key) { return UpperCopy(key.submode.empty() ? key.mode : key.submode); }

std::string DifferenceText(int seconds) {
    if (seconds <= 0) return "same time";
    const auto unit = [](int count, const char* name) {
        return std::to_string(count) + " " + name + (count == 1 ? "" : "s");
    };
    std::string text;
    const int hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours) text = unit(hours, "hour");
    if (minutes) text += (text.empty() ? "" : " ") + unit(minutes, "minute");
    if (rest) text += (text.empty() ? "" : " ") + unit(rest, "second");
    return text + " later";
}

std::string_view ModeGroupOf(std::string_view mode, std::string_view submode) {
    ReadMode(mode, submode);
    for (const ModeGroup& known : kModeGroups)
        if (AdifSame(mode, known.mode)) return known.group;
    return FindAdifMode(mode) ? std::string_view("DATA") : mode;
}
