// LoTW's profile: what TQSL refuses to sign, or signs without, and what LoTW then matches
// differently. Its data is the user's own TQSL configuration (TqslConfig.h): the map of ADIF
// modes to LoTW's, LoTW's bands with their edges, propagation modes, satellites with their
// dates, DXCC entities with their dates and zones, and the station-location subdivisions.
#include <algorithm>
#include <cstdio>
#include <string>

#include "standard/AdifTables.h"
#include "base/AsciiCase.h"
#include "validate/ServiceProfiles.h"
#include "validate/TqslConfig.h"
#include "validate/ValueForms.h"

namespace {

// Shorthands for the severity column of kRules, the one place that reads them.
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;
constexpr Severity N = Severity::Note;

// Sets one named text of the message, or does nothing when the caller passes null and wants only
// the verdict. The text argument is built before that test, so JudgeSatellite, SayValues and
// JudgeMyZone test the message themselves before their longer work.
void Say(ProfileMessage* message, std::string_view name, std::string text) {
    if (message) message->Set(name, std::move(text));
}

// A DXCC entity code as a record writes it: digits only; -1 otherwise.
int EntityCode(std::string_view text) {
    // At most 6 digits keeps std::stoi within an int, where it would throw on overflow, and the
    // digit test rules out its throw on text that is no number. Leading zeros fall away: "001" and
    // "1" are both entity 1.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    return std::stoi(std::string(text));
}

// A QSO_DATE as YYYYMMDD; 0 when it is none.
int QsoDate(std::string_view text) {
    // The day count is dropped: ReadAdifDate serves only as the test, and the digits themselves
    // become the number, "20240101" giving 20240101. Such numbers order as their dates do, so the
    // judges compare them with plain < and >.
    long days = 0;
    return ReadAdifDate(text, days) ? std::stoi(std::string(text)) : 0;
}

// Takes a YYYYMMDD number apart by division: 20171123 gives 2017, then 201711 % 100 = 11, then 23,
// shown as "2017-11-23".
std::string DayText(int date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

// "from 2017-11-23", "from 1988-06-15 to 1996-12-07", "until 1991-03-31".
std::string Dates(int from, int to) {
    // A 0 stands for an open end. Two zeros would give an empty text, but JudgeSatelliteDate does
    // not get here with them, as a satellite without dates passes its test.
    std::string text;
    if (from) text = "from " + DayText(from);
    if (to) text += (text.empty() ? "until " : " to ") + DayText(to);
    return text;
}

std::string Decimal(double mhz) {
    char text[32];
    // Up to ten significant digits and no trailing zeros: 14.350 is shown as "14.35", and 14074 /
    // 1000 as "14.074" without a trace of binary rounding.
    std::snprintf(text, sizeof text, "%.10g", mhz);
    return text;
}

// The pointer is followed without a test, so a judge that calls this may run only where the
// context holds a configuration. The rules with such judges are the ones in kRules whose last
// value is true.
const TqslConfig& Tqsl(const ProfileRecord& record) { return *record.Context().tqsl; }

// "MODE MFSK, SUBMODE JS8", or "MODE FT8" without a submode.
std::string ModePair(std::string_view mode, std::string_view submode) {
    std::string pair = "MODE " + Quoted(mode);
    if (!submode.empty()) pair += ", SUBMODE " + Quoted(submode);
    return pair;
}

// The letters, digits and slashes of a callsign, and what TQSL asks of them; empty when it
// signs it.
std::string CallsignFault(std::string_view call) {
    // The tests run in a fixed order and the first fault is the one told. Characters come first,
    // so K1-AB gives "it holds '-'" whatever else is the matter with it.
    bool letter = false, digit = false;
    for (char c : call) {
        const char u = UpperAscii(c);
        if (u >= 'A' && u <= 'Z') letter = true;
        else if (c >= '0' && c <= '9') digit = true;
        else if (c != '/') {
            // A blank, a control character or one byte of a UTF-8 letter cannot be shown sensibly
            // between quotes, so these get a general text instead of the character.
            const unsigned char b = static_cast<unsigned char>(c);
            if (b < 0x21 || b > 0x7E) return "it holds a character other than A-Z, 0-9 and /";
            return std::string("it holds '") + c + "'";
        }
    }
    // Has to stay ahead of the looks at front(), back(), call[0] and call[1] below, which need a
    // text at least that long.
    if (call.size() < 3) return "it has fewer than 3 characters";
    if (!letter) return "it has no letter";
    if (!digit) return "it has no digit";
    if (call.front() == '/' || call.back() == '/' || call.find("//") != std::string_view::npos)
        return "a part around a / is empty";
    const char first = UpperAscii(call[0]);
    if (first == '0') return "it starts with 0";
    if (first == 'Q') return "it starts with Q";
    const char second = UpperAscii(call[1]);
    // 1A1AB passes and 1B1AB does not. The letter is compared in upper case, so 1a1ab passes too.
    if (first == '1' && second != 'A' && second != 'M' && second != 'S')
        return "it starts with 1, which only 1A, 1M and 1S may";
    return {};
}

bool JudgeCallsign(const ProfileRecord& record, ProfileMessage* message) {
    // An empty CALL is left to lotw-required, so that one gap does not give two findings.
    if (record[0].empty()) return false;
    const std::string fault = CallsignFault(record[0]);
    Say(message, "reason", fault);
    return !fault.empty();
}

bool JudgeFutureDate(const ProfileRecord& record, ProfileMessage* message) {
    const int date = QsoDate(record[0]);
    // A QSO of today passes; only a later date is reported. A QSO_DATE that does not read as a
    // date gives 0 and is not judged here.
    if (!date || date <= record.Context().today) return false;
    Say(message, "today", std::to_string(record.Context().today));
    return true;
}

// The map's entry TQSL signs a MODE and SUBMODE with: the SUBMODE's, else the MODE's; null
// when the map has neither.
const TqslModeEntry* ModeEntry(const ProfileRecord& record) {
    // Expects MODE in record[0] and SUBMODE in record[1]. A SUBMODE the map lacks falls back to
    // the MODE's entry, so the result does not tell which of the two matched; JudgeModeGroup looks
    // the SUBMODE up by itself for that reason.
    const TqslModeEntry* entry = record[1].empty() ? nullptr : Tqsl(record).FindMode(record[1]);
    return entry ? entry : Tqsl(record).FindMode(record[0]);
}

// MODE, SUBMODE: neither in the map, nor a mode of LoTW's own (DATA, as LoTW's reports write
// it).
bool JudgeModeMap(const ProfileRecord& record, ProfileMessage* message) {
    // An unknown SUBMODE beside a known MODE passes here, because ModeEntry falls back to the
    // MODE; JudgeSubmodeMap reports that case as a warning.
    if (record[0].empty() || ModeEntry(record) || Tqsl(record).FindLotwMode(record[0])) return false;
    Say(message, "pair", ModePair(record[0], record[1]));
    return true;
}

// SUBMODE, MODE: a SUBMODE the map lacks beside a MODE it has.
bool JudgeSubmodeMap(const ProfileRecord& record, ProfileMessage* message) {
    // The order is the other way round here: record[0] is the SUBMODE, as the finding is about it,
    // and record[1] the MODE. If the map lacks the MODE as well, JudgeModeMap has the case and
    // this one stays silent.
    if (record[0].empty() || record[1].empty() || Tqsl(record).FindMode(record[0])) return false;
    const TqslModeEntry* mode = Tqsl(record).FindMode(record[1]);
    if (!mode) return false;
    Say(message, "mode", Quoted(record[1]));
    Say(message, "lotw", mode->lotwMode);
    return true;
}

// MODE, SUBMODE: a pair that LoTW takes as a group of modes (DATA) rather than as itself.
bool JudgeModeGroup(const ProfileRecord& record, ProfileMessage* message) {
    const std::string_view mode = record[0], submode = record[1];
    if (mode.empty() || (!submode.empty() && !Tqsl(record).FindMode(submode))) return false;  // lotw-submode tells
    const TqslModeEntry* entry = ModeEntry(record);
    const TqslLotwMode* lotw = entry ? Tqsl(record).FindLotwMode(entry->lotwMode) : nullptr;
    // A LoTW mode whose name is also its group's name stands for the group. If the map takes JS8
    // to DATA and DATA's group is DATA, MODE MFSK with SUBMODE JS8 is reported. A record that
    // itself says DATA is not, nor is CW taken as CW, since the name is then what was logged.
    if (!lotw || !EqualFolded(lotw->name, lotw->group) || EqualFolded(lotw->name, mode) || EqualFolded(lotw->name, submode))
        return false;
    Say(message, "pair", ModePair(mode, submode));
    Say(message, "lotw", lotw->name);
    Say(message, "name", Quoted(submode.empty() ? mode : submode));
    return true;
}

// An empty field passes. The message needs no text from the judge, so the parameter has no name.
bool JudgeBand(const ProfileRecord& record, ProfileMessage*) {
    return !record[0].empty() && !Tqsl(record).FindBand(record[0]);
}

// FREQ, BAND (or FREQ_RX, BAND_RX)
bool JudgeFrequencyInBand(const ProfileRecord& record, ProfileMessage* message) {
    double mhz = 0;
    if (record[1].empty() || !ReadAdifNumber(record[0], mhz)) return false;
    const TqslBand* band = Tqsl(record).FindBand(record[1]);
    // Both edges belong to the band. A BAND that LoTW does not know has no edges to compare with
    // and is left to JudgeBand.
    if (!band || (mhz >= band->lowerMHz && mhz <= band->upperMHz)) return false;
    Say(message, "band", band->name);
    Say(message, "low", Decimal(band->lowerMHz));
    Say(message, "high", Decimal(band->upperMHz));
    // A number that fits the same band after division by 1000 was probably written in kHz: 14074
    // with BAND 20m and edges 14 and 14.35 gives 14.074, and the hint names that value. Otherwise
    // the hint is set to an empty text.
    const bool inKhz = mhz / 1000 >= band->lowerMHz && mhz / 1000 <= band->upperMHz;
    Say(message, "hint", inKhz ? "; " + Decimal(mhz / 1000) + " MHz, written in kHz?" : "");
    return true;
}

// FREQ, BAND
bool JudgeFrequencyWithoutBand(const ProfileRecord& record, ProfileMessage* message) {
    double mhz = 0;
    // A record with a BAND is JudgeFrequencyInBand's to judge; this rule takes only those where
    // FREQ alone has to give the band.
    if (!record[1].empty() || !ReadAdifNumber(record[0], mhz) || Tqsl(record).BandForFrequency(mhz)) return false;
    // The kHz reading changes only the hint, not the verdict: 14074 is still reported, with 14.074
    // MHz and the band found for it.
    const TqslBand* inKhz = Tqsl(record).BandForFrequency(mhz / 1000);
    Say(message, "hint", inKhz ? " (written in kHz? " + Decimal(mhz / 1000) + " MHz would be " + inKhz->name + ")" : "");
    return true;
}

bool JudgePropMode(const ProfileRecord& record, ProfileMessage* message) {
    // The whole list of accepted modes goes into the message, so the reader can pick the right
    // one.
    if (record[0].empty() || Tqsl(record).HasPropMode(record[0])) return false;
    Say(message, "list", Tqsl(record).PropModeList());
    return true;
}

// PROP_MODE, SAT_NAME
bool JudgeSatelliteNamed(const ProfileRecord& record, ProfileMessage*) {
    // The mirror of JudgeSatelliteMode: here PROP_MODE says SAT and the name is missing, there a
    // name stands without SAT. A record can break only one of the two.
    return EqualFolded(record[0], "SAT") && record[1].empty();
}

// SAT_NAME, PROP_MODE
bool JudgeSatelliteMode(const ProfileRecord& record, ProfileMessage*) {
    // An empty PROP_MODE counts as not SAT, so a SAT_NAME standing alone is reported.
    return !record[0].empty() && !EqualFolded(record[1], "SAT");
}

// The name without dashes and blanks, in upper case: AO-91 and "ao 91" alike.
std::string Squeezed(std::string_view name) {
    std::string squeezed;
    for (char c : name)
        if (c != '-' && c != ' ') squeezed.push_back(UpperAscii(c));
    return squeezed;
}

bool JudgeSatellite(const ProfileRecord& record, ProfileMessage* message) {
    if (record[0].empty() || Tqsl(record).FindSatellite(record[0])) return false;
    if (message) {
        std::string hint;
        // Only a failed lookup gets here, so the looser comparison cannot make a name pass; it
        // only suggests the known one. "AO91" and "AO-91" both become "AO91", which gives the hint
        // " (it knows AO-91)". If several names match, the last one is told.
        const std::string wanted = Squeezed(record[0]);
        for (const TqslSatellite& s : Tqsl(record).Satellites())
            if (Squeezed(s.name) == wanted) hint = " (it knows " + s.name + ")";
        message->Set("hint", hint);
    }
    return true;
}

// SAT_NAME, QSO_DATE
bool JudgeSatelliteDate(const ProfileRecord& record, ProfileMessage* message) {
    const TqslSatellite* satellite = record[0].empty() ? nullptr : Tqsl(record).FindSatellite(record[0]);
    const int date = QsoDate(record[1]);
    if (!satellite || !date) return false;
    // A date of 0 leaves that side open, and both the first and the last day count. This differs
    // from JudgeMyEntity, where the end date itself is already too late.
    if ((!satellite->startDate || date >= satellite->startDate) && (!satellite->endDate || date <= satellite->endDate))
        return false;
    Say(message, "dates", Dates(satellite->startDate, satellite->endDate));
    Say(message, "date", std::string(record[1]));
    return true;
}

// MY_DXCC, QSO_DATE
bool JudgeMyEntity(const ProfileRecord& record, ProfileMessage* message) {
    if (record[0].empty()) return false;
    const int code = EntityCode(record[0]);
    // Text that is not a code gives -1 and no lookup, and is reported in the same words as a
    // number LoTW does not know.
    const TqslEntity* entity = code < 0 ? nullptr : Tqsl(record).FindEntity(code);
    if (!entity) {
        Say(message, "reason", "is no DXCC entity LoTW knows");
        return true;
    }
    const int date = QsoDate(record[1]);
    // The entity is known at this point; without a readable QSO_DATE its dates cannot be judged,
    // so nothing is reported.
    if (!date) return false;
    const bool early = entity->validFrom && date < entity->validFrom;
    // validUntil is the first day that no longer counts, hence >= here and "before" in the
    // message. With validUntil 19910331, a QSO of 19910330 passes and one of 19910331 is reported.
    const bool late = entity->validUntil && date >= entity->validUntil;
    if (!early && !late) return false;
    Say(message, "reason", "(" + entity->name + ") counts for LoTW only " +
                               (early ? "from " + DayText(entity->validFrom) : "before " + DayText(entity->validUntil)) +
                               ", not on QSO_DATE " + std::string(record[1]));
    return true;
}

// The station-location fields that hold what ADIF's MY_STATE and MY_CNTY hold.
const std::vector<std::string_view> kPrimaryFields = {"US_STATE", "CA_PROVINCE", "RU_OBLAST", "CN_PROVINCE",
                                                      "AU_STATE", "JA_PREFECTURE", "FI_KUNTA"};
// FindMySubdivision looks for MY_CNTY's field among these and for MY_STATE's among kPrimaryFields.
// A station-location field named in neither list is not looked for.
const std::vector<std::string_view> kSecondaryFields = {"US_COUNTY", "JA_CITY_GUN_KU"};

// What a MY_STATE or MY_CNTY is judged against: the entity's station-location field, the
// dependency of its values and the value as that field writes it.
struct MySubdivision {
    // The judges test this before they read `found`: with a field, a null `found` means the value
    // is not in LoTW's list, while without one there is nothing to compare with.
    const TqslLocationField* field = nullptr;  // null: LoTW has no such subdivisions for the entity
    int code = -1;
    std::string dependency;
    std::string_view value;
    const TqslSubdivision* found = nullptr;
};

// MY_STATE or MY_CNTY, MY_DXCC, MY_STATE
MySubdivision FindMySubdivision(const ProfileRecord& record) {
    // Expects the fields in a fixed order: the value to judge in record[0], MY_DXCC in record[1]
    // and MY_STATE in record[2]. The kRules entries and the record JudgeMyZone builds both keep to
    // it.
    MySubdivision s;
    s.code = EntityCode(record[1]);
    if (record[0].empty() || s.code < 0) return s;
    // The name of the first field, not its value, decides which list is searched, so one function
    // serves both MY_STATE and MY_CNTY.
    const bool county = record.Name(0) == "MY_CNTY";
    s.field = Tqsl(record).EntityField(s.code, county ? kSecondaryFields : kPrimaryFields);
    if (!s.field) return s;
    s.value = record[0];
    if (s.field->dependsOn == "DXCC") {
        // Written anew from the number, so that an MY_DXCC of "001" looks its values up under "1".
        s.dependency = std::to_string(s.code);
    } else if (!s.field->dependsOn.empty()) {
        // A county after its state, as ADIF writes it ("MA,Middlesex"), or under MY_STATE.
        const std::size_t comma = s.value.find(',');
        // "MA,Middlesex" is split at position 2 into dependency "MA" and value "Middlesex". A
        // state written this way takes precedence over MY_STATE, which is read only when there is
        // no comma.
        if (comma != std::string_view::npos) {
            s.dependency = s.value.substr(0, comma);
            s.value = s.value.substr(comma + 1);
        } else {
            s.dependency = record[2];
        }
        // Dropping the field makes both subdivision judges pass the record: a county without its
        // state may be right, and a lookup under an empty state would wrongly report it.
        if (s.dependency.empty()) s.field = nullptr;  // nothing to judge it under
    }
    if (s.field) s.found = Tqsl(record).FindSubdivision(*s.field, s.dependency, s.value);
    return s;
}

// Whether ADIF's own tables list the value for the entity.
bool AdifListsSubdivision(std::string_view field, std::string_view value, int code) {
    // Takes the value as the record has it, with the state before the comma in a county, and not
    // the part FindMySubdivision cut out. A field without an enumeration lists nothing, so the
    // answer is then false.
    const AdifField* adif = FindAdifField(field);
    return adif && adif->enumeration && FindAdifValue(*adif->enumeration, value, std::to_string(code));
}

void SayValues(const ProfileRecord& record, const MySubdivision& s, ProfileMessage* message) {
    // s.field is read without a test from here on; both callers return before this when it is
    // null.
    if (!message) return;
    std::string label = s.field->label;
    for (char& c : label)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    message->Set("label", label);
    const TqslEntity* entity = Tqsl(record).FindEntity(s.code);
    // Names what the value was looked up under: the entity where the field depends on DXCC or on
    // nothing, otherwise the state, as "MA" for a county of "MA,Middlesex".
    message->Set("scope", s.field->dependsOn == "DXCC" || s.field->dependsOn.empty()
                              ? "MY_DXCC " + std::to_string(s.code) + (entity ? " (" + entity->name + ")" : "")
                              : s.dependency);
    const std::vector<const TqslSubdivision*> values = Tqsl(record).ValuesOf(*s.field, s.dependency);
    std::string list;
    const std::string wanted = Squeezed(s.value);
    for (const TqslSubdivision* v : values) {
        // A value that differs only in dashes, blanks or letter case is most likely the one meant,
        // so it replaces whatever the list holds so far and ends the walk.
        if (Squeezed(v->value) == wanted) {
            list = "; it has " + v->value;
            break;
        }
        // The values are spelled out only when there are 20 or fewer. A longer list leaves the
        // text empty unless a near match turns up, which is why the walk goes on past this test.
        if (values.size() <= 20) list += (list.empty() ? "; it has " : ", ") + v->value;
    }
    if (values.empty()) list = "; it has none under that";
    message->Set("list", list);
}

bool JudgeMySubdivision(const ProfileRecord& record, ProfileMessage* message) {
    const MySubdivision s = FindMySubdivision(record);
    // This and JudgeMySubdivisionCode differ only in the ADIF test, so a value missing from LoTW's
    // list breaks exactly one of the two rules: the error here when ADIF does not list it either,
    // the warning there when it does.
    if (!s.field || s.found || AdifListsSubdivision(record.Name(0), record[0], s.code)) return false;
    SayValues(record, s, message);
    return true;
}

bool JudgeMySubdivisionCode(const ProfileRecord& record, ProfileMessage* message) {
    const MySubdivision s = FindMySubdivision(record);
    if (!s.field || s.found || !AdifListsSubdivision(record.Name(0), record[0], s.code)) return false;
    SayValues(record, s, message);
    return true;
}

// MY_CQ_ZONE or MY_ITU_ZONE, MY_DXCC, MY_STATE, MY_CNTY
bool JudgeMyZone(const ProfileRecord& record, ProfileMessage* message) {
    const std::string_view zone = record[0];
    // Anything but one to three digits is no zone number to compare and is passed over; the limit
    // also keeps the std::stoi below in range.
    if (zone.empty() || zone.size() > 3 || zone.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const int code = EntityCode(record[1]);
    const TqslEntity* entity = code < 0 ? nullptr : Tqsl(record).FindEntity(code);
    if (!entity) return false;
    // Starts with the entity's zones, which stand unless the loop below finds a narrower map.
    const std::vector<TqslZones>* zones = &entity->zones;
    std::string where = "MY_DXCC " + std::to_string(code) + " (" + entity->name + ")";
    // The most precise map there is: the county's, else the state's, else the entity's.
    for (std::size_t i = 2; i <= 3; ++i) {
        // Index 2 is MY_STATE and 3 is MY_CNTY, so the county comes last and overrides the state.
        // A field that is empty, not found or without zones of its own leaves the wider map in
        // place.
        if (record[i].empty()) continue;
        // Rearranged into the order FindMySubdivision expects: the field to judge, MY_DXCC,
        // MY_STATE. For i = 3 that is MY_CNTY with its entity and state.
        const std::vector<std::string_view> names = {record.Name(i), record.Name(1), record.Name(2)};
        const std::vector<std::string_view> values = {record[i], record[1], record[2]};
        const MySubdivision s = FindMySubdivision(ProfileRecord(record.Context(), names, values));
        if (s.found && !s.found->zones.empty()) {
            zones = &s.found->zones;
            where = std::string(record.Name(i)) + " " + std::string(record[i]) + " (" + s.found->name + ")";
        }
    }
    // With no zones known there is nothing to contradict the record.
    if (zones->empty()) return false;
    const bool cq = record.Name(0) == "MY_CQ_ZONE";
    const int wanted = std::stoi(std::string(zone));
    std::vector<int> possible;
    for (const TqslZones& z : *zones) {
        const int n = cq ? z.cq : z.itu;
        // Each map entry holds a CQ and an ITU zone together, so one number can come up several
        // times: pairs 3/6, 4/7 and 4/8 give the CQ zones 3 and 4.
        if (std::find(possible.begin(), possible.end(), n) == possible.end()) possible.push_back(n);
    }
    // Compared as numbers, so "05" matches zone 5.
    if (std::find(possible.begin(), possible.end(), wanted) != possible.end()) return false;
    if (message) {
        // Sorted only for the message, as the verdict does not depend on the order.
        std::sort(possible.begin(), possible.end());
        std::string list;
        for (int n : possible) list += (list.empty() ? "" : ", ") + std::to_string(n);
        message->Set("kind", cq ? "a CQ" : "an ITU");
        message->Set("where", where);
        message->Set("zones", list);
    }
    return true;
}

// The field list of a rule sets the order in which its judge reads record[0], record[1] and so on,
// and a slash gives alternatives the same judge serves. Placeholders such as {reason}, {hint} or
// {list} are filled under the names the judge passes to Say or Set, so both have to change
// together; {value} and {field} are set by none of the judges. The closing true stands on exactly
// those rules whose judge calls Tqsl(), and a new judge that does so needs it too.
const ProfileRule kRules[] = {
    {{"lotw-config", E, "TQSL's configuration can be read: ~/.tqsl/config.xml, or /usr/share/TrustedQSL/config.xml of the trustedqsl package",
      "a computer without TQSL"},
     ProfileCheck::NoTqslConfig, "", "{status}. Without it LoTW's modes, bands, propagation modes, satellites and entities were not checked"},
    {{"lotw-required", E, "CALL, BAND or FREQ, MODE, QSO_DATE and TIME_ON in every record", "a record without TIME_ON"},
     ProfileCheck::Required, "CALL BAND|FREQ MODE QSO_DATE TIME_ON", "{field} is missing{where}: LoTW takes no QSO without it"},
    {{"lotw-call", E, "CALL as TQSL signs it: A-Z, 0-9 and /, a letter and a digit, 3 characters or more, no empty part around a /, not starting with 0 or Q, starting with 1 only as 1A, 1M or 1S",
      "<CALL:5>K1-AB"},
     ProfileCheck::Value, "CALL", "CALL {value} is not a callsign TQSL signs: {reason}", JudgeCallsign},
    {{"lotw-future-date", E, "a QSO_DATE not after today (UTC)", "<QSO_DATE:8>20990101"},
     ProfileCheck::Value, "QSO_DATE", "QSO_DATE {value} is after today ({today}, UTC): LoTW takes no QSO from the future",
     JudgeFutureDate},
    {{"lotw-mode", E, "a MODE (or SUBMODE) that TQSL's mode map has, or a mode of LoTW's own", "<MODE:4>VARA"},
     ProfileCheck::Value, "MODE SUBMODE", "{pair} is not in LoTW's mode map: TQSL does not sign the QSO", JudgeModeMap,
     nullptr, true},
    {{"lotw-submode", W, "a SUBMODE that TQSL's mode map has, where it has the MODE", "<MODE:4>MFSK <SUBMODE:5>FST4W"},
     ProfileCheck::Value, "SUBMODE MODE",
     "SUBMODE {value} is not in LoTW's mode map: LoTW can take the QSO only as MODE {mode}, which is {lotw} for it",
     JudgeSubmodeMap, nullptr, true},
    {{"lotw-mode-group", N, "a MODE and SUBMODE that LoTW takes as a group of modes (most MFSK submodes, JS8, bare MFSK become DATA)",
      "<MODE:4>MFSK <SUBMODE:3>JS8"},
     ProfileCheck::Value, "MODE SUBMODE", "{pair} goes to LoTW as {lotw}: its confirmations match it as {lotw}, not as {name}",
     JudgeModeGroup, nullptr, true},
    {{"lotw-band", E, "a BAND and BAND_RX that LoTW knows", "<BAND:2>8m"},
     ProfileCheck::Value, "BAND/BAND_RX", "{field} {value} is not a band LoTW knows", JudgeBand, nullptr, true},
    {{"lotw-freq-band", W, "FREQ within the edges LoTW gives the BAND (FREQ_RX within BAND_RX's): TQSL leaves one outside out of the upload",
      "<BAND:3>20m <FREQ:6>14.400"},
     ProfileCheck::Value, "FREQ/FREQ_RX BAND/BAND_RX",
     "{field} {value} MHz is outside LoTW's {band} ({low} to {high} MHz{hint}): TQSL leaves it out of the QSO it signs",
     JudgeFrequencyInBand, nullptr, true},
    {{"lotw-freq-without-band", E, "FREQ without BAND in one of LoTW's bands, so that LoTW can tell the band", "<FREQ:5>14074"},
     ProfileCheck::Value, "FREQ BAND", "FREQ {value} MHz lies in none of LoTW's bands, and the record has no BAND: LoTW cannot tell its band{hint}",
     JudgeFrequencyWithoutBand, nullptr, true},
    {{"lotw-prop-mode", E, "a PROP_MODE of LoTW's list", "<PROP_MODE:3>RPT"},
     ProfileCheck::Value, "PROP_MODE", "PROP_MODE {value} is not one of LoTW's propagation modes: {list}", JudgePropMode, nullptr,
     true},
    {{"lotw-sat-name-missing", E, "SAT_NAME beside PROP_MODE SAT", "<PROP_MODE:3>SAT without SAT_NAME"},
     ProfileCheck::Value, "PROP_MODE SAT_NAME", "PROP_MODE {value} without SAT_NAME: LoTW needs the satellite's name",
     JudgeSatelliteNamed},
    {{"lotw-sat-mode", W, "PROP_MODE SAT beside SAT_NAME", "<SAT_NAME:5>AO-91 without PROP_MODE"},
     ProfileCheck::Value, "SAT_NAME PROP_MODE", "SAT_NAME {value} without PROP_MODE SAT: LoTW matches a satellite QSO by both",
     JudgeSatelliteMode},
    {{"lotw-sat-name", E, "a SAT_NAME that LoTW knows", "<SAT_NAME:4>AO91"},
     ProfileCheck::Value, "SAT_NAME", "SAT_NAME {value} is not a satellite LoTW knows{hint}", JudgeSatellite, nullptr, true},
    {{"lotw-sat-date", E, "a QSO_DATE within LoTW's dates for the SAT_NAME", "<SAT_NAME:5>AO-40 <QSO_DATE:8>20100101"},
     ProfileCheck::Value, "SAT_NAME QSO_DATE", "SAT_NAME {value} counts for LoTW {dates}, not on QSO_DATE {date}",
     JudgeSatelliteDate, nullptr, true},
    {{"lotw-station", E, "one STATION_CALLSIGN (where a record has none, OPERATOR) in the whole file, as one upload is signed for one station location",
      "K1ABC and K1ABC/P in one file"},
     ProfileCheck::OneValue, "STATION_CALLSIGN OPERATOR",
     "{field} {value} is not {first} of line {line}: one upload is signed for one station location ({counts})"},
    {{"lotw-my-dxcc", E, "a MY_DXCC that LoTW knows, counting on the QSO_DATE", "<MY_DXCC:1>2 <QSO_DATE:8>20240101"},
     ProfileCheck::Value, "MY_DXCC QSO_DATE", "MY_DXCC {value} {reason}", JudgeMyEntity, nullptr, true},
    {{"lotw-my-subdivision", E, "MY_STATE and MY_CNTY among LoTW's subdivisions of MY_DXCC (where LoTW has them), and not ADIF's either",
      "<MY_DXCC:3>291 <MY_STATE:2>XX"},
     ProfileCheck::Value, "MY_STATE/MY_CNTY MY_DXCC MY_STATE",
     "{field} {value} is not a {label} of {scope} in LoTW's list{list}", JudgeMySubdivision, nullptr, true},
    {{"lotw-my-subdivision-code", W, "MY_STATE and MY_CNTY that ADIF lists for MY_DXCC but LoTW writes otherwise or not at all",
      "<MY_DXCC:1>1 <MY_STATE:2>QC"},
     ProfileCheck::Value, "MY_STATE/MY_CNTY MY_DXCC MY_STATE",
     "{field} {value} is ADIF's code for a {label} of {scope}, but not in LoTW's list{list}", JudgeMySubdivisionCode, nullptr, true},
    {{"lotw-my-zone", E, "MY_CQ_ZONE and MY_ITU_ZONE in LoTW's zone map of MY_DXCC, MY_STATE or MY_CNTY", "<MY_DXCC:3>291 <MY_STATE:2>CA <MY_CQ_ZONE:1>5"},
     ProfileCheck::Value, "MY_CQ_ZONE/MY_ITU_ZONE MY_DXCC MY_STATE MY_CNTY",
     "{field} {value} is not {kind} zone of {where} in LoTW's zone map: it has {zones}", JudgeMyZone, nullptr, true},
};

// Refers to kRules and takes its length from the array, so a rule added there needs no change
// here.
const ServiceProfile kProfile{
    "lotw", "LoTW",
    "the user's TQSL configuration (its mode map, bands, propagation modes, satellites, DXCC entities and station-location "
    "subdivisions) and the rules TQSL signs by",
    {kRules, std::size(kRules)}};

}  // namespace

// The profile has static storage, so callers may keep the reference for as long as the program
// runs.
const ServiceProfile& LotwProfile() { return kProfile; }
