/*
 * Counts the QSOs of a log table by band, mode, month and DXCC entity. CountLog reads the row
 * count and the column numbers under one short lock, then hands them to a CountLoop, whose workers
 * read blocks of rows, each worker into a Tally of its own, so counting a row takes no lock among
 * them. Once the blocks are done, the AddUp methods merge the tallies on the calling thread. Text
 * ids mean something only inside the tally that gave them out, so merging goes through the texts.
 * The readers of single texts (ReadQsoBand, ReadQsoEntity, IsConfirmationText) hold the rules of
 * what a cell counts as, and TotalDxcc works on a finished matrix alone.
 */
#include "check/LogCounts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/CellNumbers.h"
#include "base/JobProgress.h"
#include "base/ParallelFor.h"
#include "table/CellStore.h"
#include "table/FieldSort.h"
#include "table/TextCase.h"

namespace {

// Texts are grouped as the filter compares them (lower-cased), so that the filter of a count
// lets through exactly its QSOs; they are shown upper-cased where that form folds back to the
// same group (it does not always: the upper case of a long s is an S).
std::string GroupOfText(std::string_view text) {
    return LowerCaseText(text);
}

std::string ShownTextOfGroup(const std::string& group) {
    std::string upper = UpperCaseText(group);
    return LowerCaseText(upper) == group ? upper : group;
}

constexpr char kCountingLabel[] = "Counting QSOs ...";
// The unit of work: one block is read under one read lock, and the progress moves on by a whole
// block at a time.
constexpr int kRowsPerBlock = 4096;

// Folds only a to z, so bytes outside ASCII must match exactly; that is enough for field names,
// which are plain ASCII.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Numbers the distinct texts one thread meets, in the order it meets them. A log holds few
// distinct bands, modes and entity codes, so each text is looked up in a small cache of its
// bytes first and reaches the map once.
class TextIds {
public:
    std::uint32_t IdOf(std::string_view text) {
        // The cache keys on a text's bytes packed into one 64-bit number, so a text of 9 bytes or
        // more goes to the map each time.
        if (text.size() > sizeof(std::uint64_t))
            return IdInMap(text);
        // An empty cell's text may have no bytes at all to copy from.
        std::uint64_t bytes = 0;
        if (!text.empty())
            std::memcpy(&bytes, text.data(), text.size());
        // The multiplication spreads the bytes over the high bits, and the top 6 of them choose
        // one of the 64 entries.
        Entry& entry = m_cache[(bytes * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits)];
        // The length is compared too, because unused bytes are zero: "A" and "A" followed by a NUL
        // pack into the same number. Two texts that share an entry push each other out, which
        // costs a map lookup but gives the same id again.
        if (entry.length != text.size() || entry.bytes != bytes)
            entry = {bytes, static_cast<std::uint32_t>(text.size()), IdInMap(text)};
        return entry.id;
    }
    const std::string& Text(std::uint32_t id) const { return m_texts[id]; }
    std::size_t Count() const { return m_texts.size(); }

private:
    static constexpr int kCacheBits = 6;
    struct Entry {
        std::uint64_t bytes = 0;
        // No cached text is longer than 8 bytes, so this length matches none. With 0 here, an
        // empty text would hit an unused entry and get id 0 without ever being numbered.
        std::uint32_t length = ~0u;  // none
        std::uint32_t id = 0;
    };

    // The next id is the number of texts so far, so ids run 0, 1, 2 ... without gaps and index
    // m_texts. ReadRows relies on this to grow its own vectors in step.
    std::uint32_t IdInMap(std::string_view text) {
        m_key.assign(text);
        const auto [found, isNew] =
            m_ids.try_emplace(m_key, static_cast<std::uint32_t>(m_texts.size()));
        if (isNew)
            m_texts.push_back(m_key);
        return found->second;
    }

    std::unordered_map<std::string, std::uint32_t> m_ids;
    std::vector<std::string> m_texts;
    // Kept between calls so that a lookup can reuse its buffer instead of building a new string.
    std::string m_key;
    Entry m_cache[1 << kCacheBits];
};

// Days from 1 January 1970 to a civil date, the reverse of the days ReadValidDate counts.
void CivilFromDays(long long days, int& year, int& month) {
    // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last and
    // shifts no other month. 1 January 1970, day 0, becomes 719468.
    days += 719468;
    // An era is 400 years, 146097 days. Division truncates towards zero, so a negative day is
    // lowered first to land in the era below. 719468 gives era 4 and day 135080 of it.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365: (135080 - 92 + 3 - 0) / 365 is 369, and the
    // day of that year is then 306.
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months counted from March, 0 to 11; five of them in a row from March take 153 days. Day 306
    // gives 10, which is January.
    const long long mp = (5 * dayOfYear + 2) / 153;
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year before, so they add one: 369 + 1600 + 1 is
    // 1970.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// Days from 30 December 1899, where ReadValidDate counts from, to 1 January 1970.
constexpr long long kDaysFrom1899To1970 = 25569;
// ADIF dates begin in 1930; a year before is a typing error, which would stretch the charts
// over centuries.
constexpr int kFirstYear = 1930;
// AddUpPeriods makes an entry for every month between the first and the last, so the two limits
// also bound that list.
constexpr int kLastYear = 9999;

// year * 12 + month - 1 of a QSO_DATE text; -1 for none.
int MonthKeyOf(std::string_view text) {
    const std::optional<long long> day = ReadValidDate(text);
    if (!day)
        return -1;
    int year = 0, month = 0;
    CivilFromDays(*day - kDaysFrom1899To1970, year, month);
    // Taking 1 from the month keeps December in its own year. March 2024 is 24290, and
    // AddUpPeriods gets it back as 24290 / 12 = 2024 and 24290 % 12 + 1 = 3.
    return year >= kFirstYear && year <= kLastYear ? year * 12 + month - 1 : -1;
}

const std::size_t kBandSlots = AdifBands().size + 1;  // the ADIF bands, then none of them

// The pointer must point into the AdifBands() table itself, since the index is its distance from
// the start; a copy of an entry would give a wrong slot.
std::size_t BandIndex(const AdifBand* band) {
    return band ? static_cast<std::size_t>(band - AdifBands().begin()) : kBandSlots - 1;
}

// Relies on the entities being listed by rising code: the DXCC cells are indexed by code, so the
// last one has to be the largest.
int LastEntityCode() { return AdifEntities()[AdifEntities().size - 1].code; }

// What one thread counted of the blocks of rows it read.
struct Tally {
    // One cell for each code from 0 to the last and each band slot, at code * kBandSlots + slot.
    // Codes that no entity has cost a few unused cells but spare a lookup per row.
    Tally() : dxcc(static_cast<std::size_t>(LastEntityCode() + 1) * kBandSlots) {}

    // Bands: per ADIF band, per other BAND text (by id), and none.
    TextIds bandTexts;
    std::vector<const AdifBand*> bandOfText;  // by text id; null for a text of no band
    std::vector<int> bandTextQsos;            // by text id, for texts of no band
    std::vector<int> adifQsos = std::vector<int>(kBandSlots);  // the last slot: none
    // The part of adifQsos without a BAND text. In the last slot these are the QSOs that FREQ
    // could not place either.
    std::vector<int> adifFromFreq = std::vector<int>(kBandSlots);
    // Modes: (mode id, submode id) -> QSOs.
    TextIds modeTexts;
    TextIds submodeTexts;
    std::unordered_map<std::uint64_t, int> modePairs;
    // Months: year * 12 + month - 1 -> QSOs.
    std::unordered_map<int, int> months;
    int withoutDate = 0;
    // DXCC: per entity code and band slot.
    TextIds dxccTexts;
    std::vector<const AdifEntity*> entityOfText;
    std::vector<DxccCell> dxcc;
    int withoutEntity = 0;
};

// One object serves one count: the tallies, the stop flag and the rows done start at zero in the
// constructor and are not reset by Run.
class CountLoop {
public:
    CountLoop(const LogCountColumns& columns, int rows, IJobProgress& progress)
        : m_columns(columns), m_rows(rows), m_progress(progress),
          m_tallies(ParallelThreadLimit()) {}

    std::optional<LogCounts> Run(const CellStore& cells) {
        PercentProgress percent(m_progress, static_cast<std::uint64_t>(m_rows), kCountingLabel);
        // Row 0 is the header, so there are m_rows - 1 QSOs, rounded up to whole blocks. With 4098
        // rows, 4097 QSOs make two blocks: rows 1 to 4096, then row 4097 alone. A table with only
        // a header makes none.
        const std::size_t blocks =
            static_cast<std::size_t>((m_rows - 1 + kRowsPerBlock - 1) / kRowsPerBlock);
        ParallelOptions options;
        // The 1 stands for the header row, so that the count reaches m_rows, the total given to
        // PercentProgress, when all blocks are done.
        options.whileWaiting = [&] { percent.Report(1 + m_done.load()); };
        ParallelFor(
            blocks,
            [&](std::size_t block, unsigned worker) {
                const int begin = 1 + static_cast<int>(block) * kRowsPerBlock;
                const int end = std::min(m_rows, begin + kRowsPerBlock);
                // What Read() returns lives until the end of this statement, so the lock covers
                // the whole block and ends with it. After a stop the blocks still to come do
                // nothing and take no lock.
                if (!m_bStopped.load())
                    ReadRows(*cells.Read(), begin, end, m_tallies[worker]);
            },
            options);
        // A stopped count leaves tallies that cover only some of the rows, so none of it is
        // returned.
        if (m_bStopped.load())
            return std::nullopt;
        LogCounts counts;
        counts.qsos = m_rows - 1;
        counts.columns = m_columns;
        AddUpBands(counts);
        AddUpModes(counts);
        AddUpPeriods(counts);
        AddUpDxcc(counts);
        return counts;
    }

private:
    void ReadRows(const CellTable& table, int begin, int end, Tally& tally) {
        // A field the log lacks reads as an empty text in every row, so the loop below needs no
        // test before each access.
        struct Column {
            std::optional<CellTable::ColumnTexts> texts;
            std::string_view operator[](int row) const {
                return texts ? (*texts)[row] : std::string_view();
            }
        };
        const auto column = [&](int index) {
            Column c;
            if (index >= 0)
                c.texts = table.GetColumnTexts(index);
            return c;
        };
        const Column band = column(m_columns.band), freq = column(m_columns.freq),
                     mode = column(m_columns.mode), submode = column(m_columns.submode),
                     date = column(m_columns.date), dxcc = column(m_columns.dxcc);
        const Column confirmations[] = {column(m_columns.qslRcvd), column(m_columns.lotwQslRcvd),
                                        column(m_columns.eqslQslRcvd)};
        // In the same order as `confirmations`: the two are walked by one index.
        const std::uint8_t sources[] = {kConfirmedByCard, kConfirmedByLotw, kConfirmedByEqsl};
        const bool countBands = m_columns.band >= 0 || m_columns.freq >= 0;

        for (int row = begin; row < end; ++row) {
            // The flag tells the other workers' later blocks to skip their work, and Run to return
            // nothing.
            if (m_progress.StopRequested()) {
                m_bStopped = true;
                return;
            }
            // The band: an ADIF band, a text of no band, or none.
            const AdifBand* adif = nullptr;
            const std::string_view bandText = band[row];
            if (!bandText.empty()) {
                const std::uint32_t id = tally.bandTexts.IdOf(bandText);
                // A new id equals the size of these vectors, since ids come in order and both grow
                // by one per new text. The band table is therefore searched once per distinct text
                // and thread.
                if (id >= tally.bandOfText.size()) {
                    tally.bandOfText.push_back(FindAdifBand(bandText));
                    tally.bandTextQsos.push_back(0);
                }
                adif = tally.bandOfText[id];
                if (!adif && countBands)
                    ++tally.bandTextQsos[id];
            } else {
                // With an empty BAND text ReadQsoBand goes by FREQ alone. This is done without a
                // BAND or FREQ column as well, as the DXCC cell below needs a slot.
                adif = ReadQsoBand({}, freq[row]).adif;
            }
            const std::size_t slot = BandIndex(adif);
            // A text of no band has been counted by its id above, so it is left out here and each
            // QSO counts once. Its slot is still the last one, which puts it off band in the DXCC
            // cells.
            if (countBands && (adif || bandText.empty())) {
                ++tally.adifQsos[slot];
                tally.adifFromFreq[slot] += bandText.empty();
            }

            if (m_columns.mode >= 0) {
                // The mode's id goes in the upper 32 bits and the submode's in the lower;
                // AddUpModes splits them again. Mode 2 with submode 1 is 0x200000001.
                const std::uint64_t pair =
                    static_cast<std::uint64_t>(tally.modeTexts.IdOf(mode[row])) << 32 |
                    tally.submodeTexts.IdOf(submode[row]);
                ++tally.modePairs[pair];
            }

            if (m_columns.date >= 0) {
                const int month = MonthKeyOf(date[row]);
                if (month < 0)
                    ++tally.withoutDate;
                else
                    ++tally.months[month];
            }

            if (m_columns.dxcc >= 0) {
                const std::uint32_t id = tally.dxccTexts.IdOf(dxcc[row]);
                if (id >= tally.entityOfText.size())
                    tally.entityOfText.push_back(ReadQsoEntity(dxcc[row]));
                const AdifEntity* entity = tally.entityOfText[id];
                if (!entity) {
                    ++tally.withoutEntity;
                } else {
                    std::uint8_t confirmedBy = 0;
                    for (int s = 0; s < 3; ++s)
                        if (IsConfirmationText(confirmations[s][row]))
                            confirmedBy |= sources[s];
                    DxccCell& cell =
                        tally.dxcc[static_cast<std::size_t>(entity->code) * kBandSlots + slot];
                    ++cell.qsos;
                    // The bits gather over all QSOs of the cell: a card for one and LoTW for
                    // another give 1 | 2 = 3.
                    cell.confirmedBy |= confirmedBy;
                }
            }
        }
        // Added once per block rather than per row, so the threads seldom touch the shared
        // counter.
        m_done += end - begin;
    }

    void AddUpBands(LogCounts& counts) {
        if (m_columns.band < 0 && m_columns.freq < 0)
            return;
        std::vector<int> qsos(kBandSlots), fromFreq(kBandSlots);
        // Spellings that differ only in case have ids of their own, and ids differ between
        // threads; adding up by the folded text brings them together.
        std::map<std::string, int> texts;  // of no band, in byte order
        for (const Tally& tally : m_tallies) {
            for (std::size_t slot = 0; slot < kBandSlots; ++slot) {
                qsos[slot] += tally.adifQsos[slot];
                fromFreq[slot] += tally.adifFromFreq[slot];
            }
            for (std::size_t id = 0; id < tally.bandOfText.size(); ++id)
                if (!tally.bandOfText[id] && tally.bandTextQsos[id] > 0)
                    texts[GroupOfText(tally.bandTexts.Text(static_cast<std::uint32_t>(id)))] +=
                        tally.bandTextQsos[id];
        }
        // Stops before the last slot, whose QSOs of no band are added at the very end, after the
        // other texts.
        for (std::size_t slot = 0; slot + 1 < kBandSlots; ++slot) {
            if (qsos[slot] == 0)
                continue;
            const AdifBand& band = AdifBands()[slot];
            counts.bands.push_back({UpperCaseText(band.name), &band, qsos[slot], fromFreq[slot]});
        }
        for (const auto& [group, n] : texts)
            counts.bands.push_back({ShownTextOfGroup(group), nullptr, n, 0});
        if (qsos.back() > 0)
            counts.bands.push_back({"", nullptr, qsos.back(), fromFreq.back()});
    }

    void AddUpModes(LogCounts& counts) {
        if (m_columns.mode < 0)
            return;
        std::map<std::string, std::map<std::string, int>> modes;
        for (const Tally& tally : m_tallies)
            for (const auto& [pair, n] : tally.modePairs)
                modes[GroupOfText(tally.modeTexts.Text(static_cast<std::uint32_t>(pair >> 32)))]
                     [GroupOfText(tally.submodeTexts.Text(static_cast<std::uint32_t>(pair)))] +=
                    n;
        for (const auto& [mode, submodes] : modes) {
            ModeCount count{ShownTextOfGroup(mode), 0, {}};
            for (const auto& [submode, n] : submodes) {
                count.qsos += n;
                count.submodes.push_back({ShownTextOfGroup(submode), n});
            }
            // False sorts before true, so the empty submode goes last however many QSOs it has;
            // the negated count puts the larger first. The sort is stable, so equal counts keep
            // the map's order by text.
            std::stable_sort(count.submodes.begin(), count.submodes.end(),
                             [](const SubmodeCount& a, const SubmodeCount& b) {
                                 return std::make_tuple(a.submode.empty(), -a.qsos) <
                                        std::make_tuple(b.submode.empty(), -b.qsos);
                             });
            counts.modes.push_back(std::move(count));
        }
        // Unlike the submodes, the empty mode gets no special place and is sorted by its count.
        std::stable_sort(counts.modes.begin(), counts.modes.end(),
                         [](const ModeCount& a, const ModeCount& b) { return a.qsos > b.qsos; });
    }

    void AddUpPeriods(LogCounts& counts) {
        if (m_columns.date < 0)
            return;
        std::map<int, int> months;
        for (const Tally& tally : m_tallies) {
            counts.qsosWithoutDate += tally.withoutDate;
            for (const auto& [month, n] : tally.months)
                months[month] += n;
        }
        // Without a single valid date there is no first or last month to read from the map.
        if (months.empty())
            return;
        const int first = months.begin()->first, last = months.rbegin()->first;
        // Walks the keys rather than the map, so months without QSOs get a 0. From November 2023
        // (24286) to February 2024 (24289) it makes four entries, even if December and January are
        // empty.
        for (int key = first; key <= last; ++key) {
            const auto found = months.find(key);
            const int n = found == months.end() ? 0 : found->second;
            counts.months.push_back({key / 12, key % 12 + 1, n});
            // Keys only rise, so the last year in the list is the one being filled until key / 12
            // changes.
            if (counts.years.empty() || counts.years.back().year != key / 12)
                counts.years.push_back({key / 12, 0, 0});
            counts.years.back().qsos += n;
        }
    }

    void AddUpDxcc(LogCounts& counts) {
        if (m_columns.dxcc < 0)
            return;
        DxccMatrix& matrix = counts.dxcc;
        std::vector<DxccCell> cells(m_tallies.front().dxcc.size());
        for (const Tally& tally : m_tallies) {
            matrix.qsosWithoutEntity += tally.withoutEntity;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                cells[i].qsos += tally.dxcc[i].qsos;
                cells[i].confirmedBy |= tally.dxcc[i].confirmedBy;
            }
        }
        const auto cell = [&](const AdifEntity& entity, std::size_t slot) -> const DxccCell& {
            return cells[static_cast<std::size_t>(entity.code) * kBandSlots + slot];
        };
        // Kept in step with matrix.bands, so that the cells of each row line up with the band
        // pointers. The last slot is no ADIF band and never gets a column.
        std::vector<std::size_t> slots;  // the matrix's bands
        for (std::size_t slot = 0; slot + 1 < kBandSlots; ++slot) {
            const bool worked =
                std::any_of(AdifEntities().begin(), AdifEntities().end(),
                            [&](const AdifEntity& entity) { return cell(entity, slot).IsWorked(); });
            if (worked) {
                slots.push_back(slot);
                matrix.bands.push_back(&AdifBands()[slot]);
            }
        }
        for (const AdifEntity& entity : AdifEntities()) {
            DxccRow row{&entity, {}, {}};
            // Includes the last slot, so `all` can hold more QSOs than the row's band cells
            // together; the difference is what this entity adds to qsosOffBand.
            for (std::size_t slot = 0; slot < kBandSlots; ++slot) {
                row.all.qsos += cell(entity, slot).qsos;
                row.all.confirmedBy |= cell(entity, slot).confirmedBy;
            }
            if (!row.all.IsWorked())
                continue;
            matrix.qsosOffBand += cell(entity, kBandSlots - 1).qsos;
            for (const std::size_t slot : slots)
                row.bands.push_back(cell(entity, slot));
            matrix.rows.push_back(std::move(row));
        }
    }

    const LogCountColumns m_columns;
    const int m_rows;
    IJobProgress& m_progress;
    std::vector<Tally> m_tallies;  // one per worker
    std::atomic<bool> m_bStopped{false};
    std::atomic<int> m_done{0};  // rows read
};

}  // namespace

// The text must be that one letter exactly: "Yes" or "Y" with a blank after it confirms nothing.
bool IsConfirmationText(std::string_view text) {
    return text.size() == 1 &&
           (text[0] == 'Y' || text[0] == 'y' || text[0] == 'V' || text[0] == 'v');
}

LogCountColumns FindLogCountColumns(const CellTable& table) {
    LogCountColumns columns;
    // Without a fixed row there is no header to take names from, so every field stays at -1.
    if (table.GetFixedRowCount() == 0)
        return columns;
    // Pairs each field name with the member that receives its column, so a new field needs one
    // more line here and a member of its own.
    const struct {
        std::string_view name;
        int LogCountColumns::*column;
    } kFields[] = {
        {"BAND", &LogCountColumns::band},
        {"FREQ", &LogCountColumns::freq},
        {"MODE", &LogCountColumns::mode},
        {"SUBMODE", &LogCountColumns::submode},
        {"QSO_DATE", &LogCountColumns::date},
        {"DXCC", &LogCountColumns::dxcc},
        {"QSL_RCVD", &LogCountColumns::qslRcvd},
        {"LOTW_QSL_RCVD", &LogCountColumns::lotwQslRcvd},
        {"EQSL_QSL_RCVD", &LogCountColumns::eqslQslRcvd},
    };
    for (int c = table.GetFixedColumnCount(); c < table.GetColumnCount(); ++c) {
        const std::string_view header = table.GetItemTextView(0, c);
        for (const auto& field : kFields)
            if (columns.*field.column < 0 && EqualsIgnoringAsciiCase(header, field.name))
                columns.*field.column = c;
    }
    return columns;
}

QsoBand ReadQsoBand(std::string_view bandText, std::string_view freqText) {
    QsoBand band;
    if (!bandText.empty()) {
        band.adif = FindAdifBand(bandText);
        // A text that is no band is kept and never replaced by what FREQ says. It is a view of the
        // caller's bytes, valid only as long as they are.
        if (!band.adif)
            band.text = bandText;
        return band;
    }
    // Set even when FREQ is empty or lies in no band: it says that there was no BAND text, not
    // that a band was found.
    band.fromFreq = true;
    if (!freqText.empty())
        band.adif = AdifBandForFrequency(ReadCellNumber(freqText));
    return band;
}

std::string QsoBandName(const QsoBand& band) {
    return UpperCaseText(band.adif ? band.adif->name : band.text);
}

const AdifEntity* ReadQsoEntity(std::string_view text) {
    // As the tables write codes: 1 to 3 digits, the first not 0 (0 is "None").
    if (text.empty() || text.size() > 3 || text[0] == '0')
        return nullptr;
    int code = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return nullptr;
        // "291" goes 2, 29, 291. The limit of three digits keeps the code at 999 or less, so this
        // cannot overflow.
        code = code * 10 + (c - '0');
    }
    return FindAdifEntity(code);
}

DxccTotals TotalDxcc(const DxccMatrix& matrix, std::uint8_t sources) {
    DxccTotals totals;
    totals.bands.resize(matrix.bands.size());
    // A cell without QSOs counts nowhere, so confirmed is never more than worked. With `sources` 0
    // nothing counts as confirmed.
    const auto add = [sources](DxccTally& tally, const DxccCell& cell, bool deleted) {
        if (!cell.IsWorked())
            return;
        ++(deleted ? tally.deletedWorked : tally.worked);
        if (cell.IsConfirmed(sources))
            ++(deleted ? tally.deletedConfirmed : tally.confirmed);
    };
    for (const DxccRow& row : matrix.rows) {
        // Uses the row's own sum instead of adding up its bands: an entity worked on three bands
        // counts once here and once in each of the three. One worked only off the ADIF bands
        // counts here alone.
        add(totals.all, row.all, row.entity->deleted);
        for (std::size_t band = 0; band < row.bands.size(); ++band)
            add(totals.bands[band], row.bands[band], row.entity->deleted);
    }
    return totals;
}

std::optional<LogCounts> CountLog(const CellStore& cells, IJobProgress& progress) {
    int rows = 0;
    LogCountColumns columns;
    {
        // The lock ends with this block, before Run starts, so the calling thread holds none while
        // the workers take theirs.
        const auto table = cells.Read();
        // At least 1, so that a table without any row gives 0 QSOs and not -1.
        rows = std::max(table->GetRowCount(), 1);
        columns = FindLogCountColumns(*table);
    }
    return CountLoop(columns, rows, progress).Run(cells);
}
