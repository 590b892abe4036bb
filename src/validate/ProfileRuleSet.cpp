/*
 * Runs the rules of one service profile over a log table and puts into words what they find.
 * Prepare binds each rule to the table's columns as one or more instances; the two checks and
 * Describe read these, so it has to run first, and again when the table changes. A finding carries
 * the index of its instance in its note, and Describe goes from there back to the rule and the row
 * to build the message. Row 0 holds the field names, so a finding in row 0 speaks of the whole
 * log.
 */
#include "validate/ProfileRuleSet.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "table/CellTable.h"
#include "base/AsciiCase.h"
#include "validate/ValueForms.h"

namespace {

// The kinds of rule whose judge runs on records.
bool IsJudged(ProfileCheck check) { return check == ProfileCheck::Value || check == ProfileCheck::Record; }

// True for an empty text too. Only spaces count as blank, so a tab makes a value.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A hash of a value from its length and its first and last 8 bytes: quick to make for values
// of any length, and different for the values a column repeats (modes, bands, dates).
std::uint64_t QuickHash(std::string_view v) {
    // Starting from zero gives the bytes that a short value does not fill a fixed content. The
    // test for empty keeps memcpy from getting the null pointer an empty view may hold.
    std::uint64_t head = 0, tail = 0;
    if (!v.empty()) std::memcpy(&head, v.data(), std::min<std::size_t>(v.size(), 8));
    // Up to 8 bytes the head holds the whole value and the tail stays 0, as for 20240704. From 9
    // to 15 bytes the two overlap.
    if (v.size() > 8) std::memcpy(&tail, v.data() + v.size() - 8, 8);
    // Long values of one length that differ only in the middle get the same hash, so equal hashes
    // do not prove equal values. CheckRows compares the texts as well.
    return (head * 0xFF51AFD7ED558CCDull) ^ (tail * 0xC4CEB9FE1A85EC53ull) ^ v.size();
}

// A value as the rules see it: blanks only are none.
std::string_view ValueOf(std::string_view text) {
    // The look at the first character spares most values the scan. Only a text of nothing but
    // spaces becomes empty; one with leading spaces and more comes back unchanged.
    return text.empty() || text[0] != ' ' || !IsBlank(text) ? text : std::string_view();
}

// The words of `text` separated by `separator`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // The words are views into `text`, whose characters must outlive them. Empty words are
    // dropped, so two separators in a row count as one.
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator find gives npos, which min turns into the end of the text.
        // The next start then lies past the size and ends the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Passes over the fixed columns, which hold no log field. Names match in any letter case, the
// first of two equal names wins, and -1 says that the log has no such field.
int ColumnOf(const CellTable& table, std::string_view name) {
    for (int c = table.GetFixedColumnCount(); c < table.GetColumnCount(); ++c)
        if (EqualFolded(table.GetItemTextView(0, c), name)) return c;
    return -1;
}

// The record's "Line" number: its first cell where the log table has one.
std::string LineOf(const CellTable& table, int row) {
    return table.GetFixedColumnCount() > 0 ? std::string(table.GetItemTextView(row, 0)) : std::to_string(row);
}

std::string Records(long long count) { return std::to_string(count) + (count == 1 ? " QSO" : " QSOs"); }

}  // namespace

// A second Set of a name replaces the first, which lets Describe set "field" for all rules and
// then overwrite it for Required.
void ProfileMessage::Set(std::string_view name, std::string text) {
    for (auto& part : m_parts)
        if (part.first == name) {
            part.second = std::move(text);
            return;
        }
    m_parts.emplace_back(std::string(name), std::move(text));
}

// Text put in for a name is not searched again, so braces within a log value stay as they are. A
// name that nobody set stays in the message with its braces.
std::string ProfileMessage::Fill(std::string_view message) const {
    std::string text;
    std::size_t at = 0;
    while (at < message.size()) {
        const std::size_t open = message.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : message.find('}', open);
        // Without a complete pair of braces the rest, from `at` on, is copied as it stands after
        // the loop.
        if (close == std::string_view::npos) break;
        text.append(message.substr(at, open - at));
        const std::string_view name = message.substr(open + 1, close - open - 1);
        const auto part = std::find_if(m_parts.begin(), m_parts.end(), [&](const auto& p) { return p.first == name; });
        if (part != m_parts.end()) text += part->second;
        else text.append(message.substr(open, close - open + 1));
        at = close + 1;
    }
    text.append(message.substr(std::min(at, message.size())));
    return text;
}

bool NeedsTqslConfig(const ServiceProfile& profile) {
    return std::any_of(profile.rules.begin(), profile.rules.end(), [](const ProfileRule& r) { return r.needsTqsl; });
}

// Only the address of the profile is kept, so the profile must outlive the rule set.
ProfileRuleSet::ProfileRuleSet(const ServiceProfile& profile, ProfileContext context)
    : m_profile(&profile), m_context(std::move(context)) {
    for (const ProfileRule& rule : profile.rules) m_infos.push_back(rule.info);
}

void ProfileRuleSet::Prepare(const CellTable& table, unsigned) {
    m_instances.clear();
    // Row 0 is taken for the field names even if the table reports no fixed row. 101 rows with one
    // fixed give 100 records; a table without rows gives 0 instead of -1.
    m_records = std::max(0, table.GetRowCount() - std::max(table.GetFixedRowCount(), 1));
    const auto add = [&](std::size_t rule, std::vector<std::string_view> names) {
        Instance instance;
        instance.rule = rule;
        instance.names = std::move(names);
        // columns[i] belongs to names[i]. A missing field keeps its place as -1, because judges
        // find their values by position.
        for (std::string_view name : instance.names) instance.columns.push_back(ColumnOf(table, name));
        const ProfileRule& r = m_profile->rules[rule];
        // The next two lines are opposites: with a TQSL configuration the rules that need it run,
        // and without one the NoTqslConfig rule speaks instead.
        instance.active = !r.needsTqsl || m_context.tqsl != nullptr;
        if (r.check == ProfileCheck::NoTqslConfig) instance.active = !m_context.tqsl;
        const auto present = std::find_if(instance.columns.begin(), instance.columns.end(), [](int c) { return c >= 0; });
        if (r.check == ProfileCheck::Required) {
            // One alternative is enough. For BAND|FREQ in a log with only FREQ in column 7 the
            // columns are -1 and 7, so the subject is 7 and the instance is not absent.
            instance.absent = present == instance.columns.end();
            instance.subject = instance.absent ? -1 : *present;
        } else {
            instance.subject = instance.columns.empty() ? -1 : instance.columns[0];
        }
        m_instances.push_back(std::move(instance));
    };
    for (std::size_t rule = 0; rule < m_profile->rules.size; ++rule) {
        const ProfileRule& r = m_profile->rules[rule];
        const std::vector<std::string_view> tokens = Split(r.fields, ' ');
        switch (r.check) {
            case ProfileCheck::Required:
                // Each group is an instance of its own and is reported by itself: pota-required
                // makes six, of which STATION_CALLSIGN|OPERATOR is one.
                for (std::string_view group : tokens) add(rule, Split(group, '|'));
                break;
            case ProfileCheck::Value:
            case ProfileCheck::Record: {
                // "FREQ/FREQ_RX BAND/BAND_RX": variant i takes the i-th name of each field.
                std::size_t variants = 1;
                for (std::string_view token : tokens) variants = std::max(variants, Split(token, '/').size());
                for (std::size_t v = 0; v < variants; ++v) {
                    std::vector<std::string_view> names;
                    for (std::string_view token : tokens) {
                        const std::vector<std::string_view> alternatives = Split(token, '/');
                        // A field with fewer alternatives than there are variants repeats its last
                        // one: "A/B C" gives the variants A C and B C.
                        names.push_back(alternatives[std::min(v, alternatives.size() - 1)]);
                    }
                    add(rule, std::move(names));
                }
                break;
            }
            case ProfileCheck::OneValue:
            case ProfileCheck::NoTqslConfig: add(rule, tokens); break;
        }
    }
    m_readColumns.clear();
    std::vector<std::string_view> none;
    for (Instance& instance : m_instances) {
        // An inactive instance is skipped but stays in the list, since findings refer to instances
        // by index.
        if (!instance.active) continue;
        const ProfileRule& rule = RuleOf(instance);
        // Counted here over the whole table, since CheckRows sees only a range of rows and could
        // not know what the first value of the log is.
        if (rule.check == ProfileCheck::OneValue) Count(table, instance);
        if (rule.check == ProfileCheck::Value && instance.subject < 0) {
            instance.active = false;  // no record has the value it judges
            continue;
        }
        // With none of its fields in the log, a rule sees the same empty record in each row, so
        // one trial judgement settles them all. If it fails, the instance becomes absent and
        // CheckFile reports it once, in place of a finding for each row.
        if (rule.check == ProfileCheck::Record &&
            std::all_of(instance.columns.begin(), instance.columns.end(), [](int c) { return c < 0; })) {
            none.assign(instance.names.size(), std::string_view());
            instance.absent = rule.judge(ProfileRecord(m_context, instance.names, none), nullptr);
            if (!instance.absent) instance.active = false;  // no record can break it
        }
        // What is left are the instances that CheckRows reads row by row. Absent ones go through
        // CheckFile, and a OneValue rule has its tally already.
        if (!instance.active || instance.absent || (!IsJudged(rule.check) && rule.check != ProfileCheck::Required)) continue;
        for (int c : instance.columns) {
            const auto at = std::find(m_readColumns.begin(), m_readColumns.end(), c);
            if (c >= 0 && at == m_readColumns.end()) m_readColumns.push_back(c);
        }
    }
    // Place m_readColumns.size() stays empty: the fields the log does not have.
    for (Instance& instance : m_instances) {
        // This needs a loop of its own, because the place for missing fields is known only when
        // m_readColumns is complete. Read columns 4 and 7 give an instance with the columns 7 and
        // -1 the places 1 and 2.
        instance.places.clear();
        for (int c : instance.columns)
            instance.places.push_back(static_cast<std::size_t>(
                std::find(m_readColumns.begin(), m_readColumns.end(), c) - m_readColumns.begin()));
    }
}

// Reads one row with the same treatment of blanks as CheckRows, so that a judge called from
// Describe sees the values it saw when the finding was made.
void ProfileRuleSet::Gather(const CellTable& table, const Instance& instance, int row,
                            std::vector<std::string_view>& values) const {
    values.clear();
    for (int c : instance.columns) {
        std::string_view text = c < 0 ? std::string_view() : table.GetItemTextView(row, c);
        values.push_back(ValueOf(text));
    }
}

// The rule's own key function decides if there is one, as Park does for POTA. Otherwise it is the
// first field with a value, and an empty key keeps the record out of the tally.
std::string_view ProfileRuleSet::KeyOf(const Instance& instance, const ProfileRecord& record) const {
    if (RuleOf(instance).key) return RuleOf(instance).key(record);
    for (std::size_t i = 0; i < instance.names.size(); ++i)
        if (!record[i].empty()) return record[i];
    return {};
}

// Lists the distinct values in the order in which they first appear: values[0] is the one the log
// is held to, and values[1] the first that differs. CheckRows and Describe rely on that order.
void ProfileRuleSet::Count(const CellTable& table, Instance& instance) const {
    constexpr std::size_t kOthers = SIZE_MAX;  // counted among the values beyond kMaxValues
    Tally& tally = instance.tally;
    std::unordered_map<std::string, std::size_t> index;  // folded value -> in tally.values
    std::vector<std::string_view> values;
    // Made once, before `values` has its size, and read again for each row, so the record has to
    // refer to this vector and not copy it.
    const ProfileRecord record(m_context, instance.names, values);
    // A log repeats its station, park or date record after record: the last value as it
    // stands, and where it was counted.
    std::string last;
    std::size_t lastAt = kOthers;
    bool haveLast = false;
    std::vector<std::optional<CellTable::ColumnTexts>> columns;  // none where the log has no such field
    for (int c : instance.columns) columns.push_back(c < 0 ? std::nullopt : std::make_optional(table.GetColumnTexts(c)));
    values.resize(instance.columns.size());
    for (int r = table.GetRowCount() - m_records; r < table.GetRowCount(); ++r) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            values[i] = !columns[i] || columns[i]->IsEmpty(r) ? std::string_view() : ValueOf((*columns[i])[r]);
        const std::string_view key = KeyOf(instance, record);
        if (key.empty()) continue;
        std::size_t at = lastAt;
        // Compares the text as it stands, so a run of equal values needs no folding and no lookup.
        // After K-0001, k-0001 takes the long way and is found under the same folded value.
        if (!haveLast || key != last) {
            std::string folded = UpperCopy(key);
            const auto found = index.find(folded);
            if (found != index.end()) {
                at = found->second;
            } else if (tally.values.size() < kMaxValues) {
                // The column whose text the value is.
                int column = instance.subject;
                // A key function may pick any of the fields, so the key's address tells which one:
                // it lies within the text of the field it was taken from. A key from elsewhere
                // would be put down to the subject column.
                for (std::size_t i = 0; i < values.size(); ++i)
                    if (!values[i].empty() && key.data() >= values[i].data() && key.data() < values[i].data() + values[i].size())
                        column = instance.columns[i];
                at = tally.values.size();
                // The index copies the folded value before the next line moves it away; the other
                // way round it could be given an emptied string.
                index.emplace(folded, at);
                tally.values.push_back({std::move(folded), r, column, 0});
            } else {
                // Values past the limit are not kept in the index, which bounds its size, and are
                // counted together only.
                at = kOthers;
            }
            // Also done for a value beyond the limit, so that a run of it goes straight to the
            // others.
            last.assign(key);
            lastAt = at;
            haveLast = true;
        }
        ++(at == kOthers ? tally.others : tally.values[at].records);
    }
}

// Reports what holds for the log as a whole, in row 0 without a column. A log without records
// lacks no field, but a missing TQSL configuration is reported for it too.
void ProfileRuleSet::CheckFile(const CellTable&, std::vector<Finding>& out) const {
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        const Instance& instance = m_instances[i];
        if (!instance.active) continue;
        const ProfileCheck check = RuleOf(instance).check;
        if (check == ProfileCheck::NoTqslConfig || (instance.absent && m_records > 0))
            out.push_back({0, -1, InfoOf(instance), static_cast<std::uint32_t>(i)});
    }
}

// Judges the rows from `first` up to but not including `end` and appends to `out`. It changes no
// member, and what it remembers of right values lasts for one call.
void ProfileRuleSet::CheckRows(const CellTable& table, int first, int end, unsigned, std::vector<Finding>& out) const {
    // The findings already in `out` are left where they are: the sort at the end starts here.
    const std::size_t before = out.size();
    // The rules that judge rows, a group for each set of fields read (MODE and SUBMODE serve
    // three of LoTW's), with what the group needs as it goes. A log repeats its values (modes,
    // bands, dates) in any order: values that every rule of a group found right are kept,
    // kMemo of them by their hash, and not judged again.
    constexpr std::size_t kMemo = 32;
    // `right` is one flat array with as many entries for each memo place as the group has fields.
    // `places` points into an instance, which stays put during the call.
    struct Group {
        const std::vector<std::size_t>* places;
        ProfileCheck check;
        std::vector<std::uint32_t> members;  // the instances, in order
        std::vector<std::string_view> values;
        std::vector<std::string_view> right;  // kMemo places of values found right
        std::vector<bool> known;              // which places hold some
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        const Instance& instance = m_instances[i];
        const ProfileCheck check = RuleOf(instance).check;
        if (instance.active && !instance.absent && (IsJudged(check) || check == ProfileCheck::Required)) {
            // Equal places mean equal values in each row, so one gathering and one memo serve all
            // members. The check must agree too, since Required and Value treat empty fields
            // differently.
            const auto same = std::find_if(groups.begin(), groups.end(),
                                           [&](const Group& g) { return g.check == check && *g.places == instance.places; });
            if (same != groups.end()) {
                same->members.push_back(static_cast<std::uint32_t>(i));
            } else {
                const std::size_t fields = instance.places.size();
                groups.push_back({&instance.places, check, {static_cast<std::uint32_t>(i)}, std::vector<std::string_view>(fields),
                                  std::vector<std::string_view>(fields * kMemo), std::vector<bool>(kMemo)});
            }
        }
        // One finding for each rule at most, at the first record with the second value: if K-0002
        // begins in row 51, only row 51 is marked. Only the call whose range holds that row
        // reports it, so a table checked in ranges gets it once.
        if (instance.active && check == ProfileCheck::OneValue && instance.tally.values.size() > 1) {
            const Tally::Value& differs = instance.tally.values[1];
            if (differs.firstRow >= first && differs.firstRow < end)
                out.push_back({differs.firstRow, differs.column, InfoOf(instance), static_cast<std::uint32_t>(i)});
        }
    }
    std::vector<CellTable::ColumnTexts> columns;
    for (int c : m_readColumns) columns.push_back(table.GetColumnTexts(c));
    // The extra last entry is never written and stays empty. It is the text of each field the log
    // does not have.
    std::vector<std::string_view> texts(m_readColumns.size() + 1);
    // Starting from the hash of an empty value gives the extra entry its right hash, as the row
    // loop does not reach it.
    std::vector<std::uint64_t> hashes(texts.size(), QuickHash({}));
    std::vector<unsigned char> hashed(texts.size());  // the columns of a rule that judges
    for (const Group& group : groups)
        if (group.check != ProfileCheck::Required)
            for (std::size_t place : *group.places) hashed[place] = 1;
    const auto report = [&](int row, std::uint32_t member) {
        const Instance& instance = m_instances[member];
        out.push_back({row, instance.subject, InfoOf(instance), member});
    };
    // A row after the other, each column read (and hashed) once for every rule that reads it.
    for (int r = first; r < end; ++r) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            texts[k] = columns[k].IsEmpty(r) ? std::string_view() : ValueOf(columns[k][r]);
            // Required rules only ask whether a field is empty, so columns that they alone read
            // are not hashed.
            if (hashed[k]) hashes[k] = QuickHash(texts[k]);
        }
        for (Group& group : groups) {
            const std::vector<std::size_t>& places = *group.places;
            for (std::size_t f = 0; f < places.size(); ++f) group.values[f] = texts[places[f]];
            if (group.check == ProfileCheck::Required) {
                // The fields of a group are alternatives, so the row fails only if all of them are
                // empty.
                if (std::all_of(group.values.begin(), group.values.end(), [](std::string_view v) { return v.empty(); }))
                    for (std::uint32_t member : group.members) report(r, member);
                continue;
            }
            // A Value rule has nothing to judge without its first field. A Record rule goes on,
            // since empty fields may be the very thing it reports.
            if (group.check == ProfileCheck::Value && group.values[0].empty()) continue;
            std::uint64_t hash = 0;
            // Multiplying after each field makes the order count, so that the same two values in
            // swapped fields do not cancel out or coincide by rule.
            for (std::size_t place : places) hash = (hash ^ hashes[place]) * 0x9E3779B97F4A7C15ull;
            // The shift leaves the top 6 bits, which the multiplication mixes best: 0 to 63,
            // folded to 0 to 31, so 40 becomes place 8.
            const std::size_t place = (hash >> 58) % kMemo;
            const auto right = group.right.begin() + static_cast<std::ptrdiff_t>(place * places.size());
            // The texts themselves are compared, so two records with the same hash cost a
            // judgement but skip none. `known` is needed because an unused place holds empty
            // views, which would match a record of empty fields that was never judged.
            if (group.known[place] && std::equal(group.values.begin(), group.values.end(), right)) continue;
            bool allRight = true;
            for (std::uint32_t member : group.members) {
                const Instance& instance = m_instances[member];
                // The members share values but not always names, so each is judged with its own.
                // This works with the memo only if a verdict depends on nothing but the values,
                // the names and the context.
                if (RuleOf(instance).judge(ProfileRecord(m_context, instance.names, group.values), nullptr)) {
                    report(r, member);
                    allRight = false;
                }
            }
            // One broken rule keeps the values out of the memo, as the next row with them must be
            // reported again. Right values replace what the place held before.
            if (allRight) {
                group.known[place] = true;
                std::copy(group.values.begin(), group.values.end(), right);
            }
        }
    }
    // In row order, within a row in column order; a cell's findings keep the rules' order.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(), [](const Finding& a, const Finding& b) {
        if (a.row != b.row) return a.row < b.row;
        // A finding without a column has -1 and so comes first in its row.
        if (a.column != b.column) return a.column < b.column;
        return a.note < b.note;
    });
}

// Findings carry no text, so the message is built here from the table as it is now. An empty
// result means that there is nothing to say about the finding.
std::string ProfileRuleSet::Describe(const CellTable& table, const Finding& finding) const {
    if (finding.note >= m_instances.size() || finding.row >= table.GetRowCount()) return {};
    const Instance& instance = m_instances[finding.note];
    const ProfileRule& rule = RuleOf(instance);
    ProfileMessage message;
    message.Set("field", std::string(Field(table, finding)));
    message.Set("value", Quoted(Value(table, finding)));
    switch (rule.check) {
        case ProfileCheck::Value:
        case ProfileCheck::Record: {
            std::vector<std::string_view> values;
            Gather(table, instance, finding.row, values);
            // The judge runs a second time, now with a message to fill. If the row no longer
            // breaks the rule, there is no text.
            if (!rule.judge(ProfileRecord(m_context, instance.names, values), &message)) return {};
            // Row 0 comes from an absent instance, whose columns are all -1, so Gather gave empty
            // values and not the field names.
            if (finding.row == 0) return message.Fill(rule.message) + " (all " + std::to_string(m_records) + " records)";
            break;
        }
        case ProfileCheck::Required: {
            std::string names;
            for (std::string_view name : instance.names) names += (names.empty() ? "" : " or ") + std::string(name);
            // Replaces the single name set above with all the alternatives, such as "BAND or
            // FREQ".
            message.Set("field", names);
            message.Set("where", finding.row > 0 ? "" : " in all " + std::to_string(m_records) + " records");
            break;
        }
        case ProfileCheck::OneValue: {
            const Tally& tally = instance.tally;
            if (tally.values.empty()) return {};
            const Tally::Value& first = tally.values[0];
            // Taken from the cell, because the tally holds the value in upper case and the user
            // should see it as the log has it.
            message.Set("first", Quoted(table.GetItemTextView(first.firstRow, first.column)));
            message.Set("line", LineOf(table, first.firstRow));
            std::string counts;
            // Ten values at most are written out, each with its count. With 12 in the tally, the
            // last two join those past the limit under "other values", so no counted record is
            // left out.
            for (std::size_t i = 0; i < tally.values.size() && i < 10; ++i) {
                const Tally::Value& v = tally.values[i];
                counts += (i ? ", " : "") + Quoted(table.GetItemTextView(v.firstRow, v.column)) + ": " + Records(v.records);
            }
            long long more = tally.others;
            for (std::size_t i = 10; i < tally.values.size(); ++i) more += tally.values[i].records;
            if (more > 0) counts += ", other values: " + Records(more);
            message.Set("counts", counts);
            break;
        }
        case ProfileCheck::NoTqslConfig: message.Set("status", m_context.tqslStatus); break;
    }
    return message.Fill(rule.message);
}

std::string_view ProfileRuleSet::Value(const CellTable& table, const Finding& finding) const {
    // A finding for the whole file has column -1 and so no value.
    if (finding.column < 0 || finding.row >= table.GetRowCount() || finding.column >= table.GetColumnCount()) return {};
    return table.GetItemTextView(finding.row, finding.column);
}

std::string_view ProfileRuleSet::Field(const CellTable& table, const Finding& finding) const {
    // The name as the log's header writes it. Without a column it is the first name from the rule,
    // which for an absent field is the only source.
    if (finding.column >= 0 && finding.column < table.GetColumnCount()) return table.GetItemTextView(0, finding.column);
    if (finding.note >= m_instances.size()) return {};
    const Instance& instance = m_instances[finding.note];
    return instance.names.empty() ? std::string_view() : instance.names[0];
}
