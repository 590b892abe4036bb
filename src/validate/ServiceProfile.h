// A service's profile: the rules a service (LoTW, QRZ, POTA, ...) applies to an upload beyond
// ADIF's own, written as data: one table per service, each rule with its stable id, severity,
// the fields it reads, how they are judged and its message. ProfileRuleSet runs any profile
// beside the ADIF rules; a service is added with a table of its own (LotwProfile.cpp is one)
// and a line in ServiceProfiles.cpp, without a change to the validation.
//
// A rule of kind Value or Record names its judge, a function of one record's values that says whether
// the record breaks the rule and, when the message is wanted, names the message's parts:
//
//   bool JudgeSatName(const ProfileRecord& record, ProfileMessage* message) {
//       if (record.Context().tqsl->FindSatellite(record[0])) return false;
//       return true;                      // "SAT_NAME {value} is not a satellite LoTW knows"
//   }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standard/AdifTables.h"
#include "validate/Finding.h"

class TqslConfig;

// What a profile's rules may judge by beside the records.
struct ProfileContext {
    // LoTW's modes, bands, satellites and entities from the user's TQSL; null when none could
    // be read, and then the rules that need it are not run.
    std::shared_ptr<const TqslConfig> tqsl;
    std::string tqslStatus;  // which file and version were read, or why none (TqslConfigLoad)
    int today = 0;           // the UTC date of the run, YYYYMMDD
};

// The values of one rule's fields in one record, in the order the rule names them, as views
// into the table; empty for a field the record or the log does not have (or holds blanks only).
class ProfileRecord {
public:
    ProfileRecord(const ProfileContext& context, const std::vector<std::string_view>& names,
                  const std::vector<std::string_view>& values)
        : m_context(&context), m_names(&names), m_values(&values) {}

    std::string_view operator[](std::size_t field) const { return (*m_values)[field]; }
    // The field's name as the rule names it (upper case).
    std::string_view Name(std::size_t field) const { return (*m_names)[field]; }
    const ProfileContext& Context() const { return *m_context; }

private:
    const ProfileContext* m_context;
    const std::vector<std::string_view>* m_names;
    const std::vector<std::string_view>* m_values;
};

// The named parts of one finding's message, which fill its rule's {placeholders}.
class ProfileMessage {
public:
    void Set(std::string_view name, std::string text);
    // The message with every {name} set replaced; {field} and {value} are set beforehand to
    // the field the finding is about and its value.
    std::string Fill(std::string_view message) const;

private:
    std::vector<std::pair<std::string, std::string>> m_parts;
};

// Whether a record breaks the rule; `message` is null unless the finding's message is being
// made, and then the judge sets the parts its rule's message names.
using ProfileJudge = bool (*)(const ProfileRecord& record, ProfileMessage* message);
// The value a record counts with in a rule of kind OneValue; empty when it has none.
using ProfileKey = std::string_view (*)(const ProfileRecord& record);

enum class ProfileCheck : std::uint8_t {
    // `judge` on every record that has a value in the first of the fields (a rule about that
    // value). "FREQ/FREQ_RX BAND/BAND_RX" as the fields makes two rules of one: FREQ judged
    // with BAND, FREQ_RX with BAND_RX.
    Value,
    // `judge` on every record, also one without any of the fields (a rule about the record).
    Record,
    // Every record has a value in each of the fields, or in one of a group: "CALL BAND|FREQ"
    // (CALL, and BAND or FREQ). A field that no record has is told once for the log.
    Required,
    // Every record that has one holds the same value, letter case aside: the first of the
    // fields that has one ("STATION_CALLSIGN|OPERATOR"), or `key`. Told once, at the first
    // record whose value differs from the first record's, with the count of each value.
    OneValue,
    // Told once for the log when the TQSL configuration could not be read ({status}); the
    // rules that need it are not run then.
    NoTqslConfig,
};

struct ProfileRule {
    RuleInfo info;  // id, severity, and what the README's table says of it
    ProfileCheck check;
    // The fields it reads, separated by blanks; a finding is about the first (for Required:
    // the field that is missing).
    std::string_view fields;
    // The one-line message; {field} and {value} are the field the finding is about and its
    // value, the others what the judge sets. Required sets {field} to the missing field ("BAND
    // or FREQ") and {where} to "" or " in all 12 records"; OneValue sets {first} (the first
    // record's value), {line} (its line) and {counts} ("K1ABC: 40 QSOs, K1ABC/P: 2 QSOs").
    std::string_view message;
    ProfileJudge judge = nullptr;  // Value, Record
    ProfileKey key = nullptr;      // OneValue, instead of the fields' first value
    bool needsTqsl = false;        // judged only with a TQSL configuration
};

struct ServiceProfile {
    std::string_view id;      // "lotw", as --profile takes it
    std::string_view name;    // "LoTW", as the window shows it
    std::string_view source;  // where its rules come from, one line
    AdifSpan<ProfileRule> rules;
};

// Whether any rule of the profile needs the TQSL configuration.
bool NeedsTqslConfig(const ServiceProfile& profile);
