// POTA's profile for an activator's log: the park in every record, one park and one UTC day
// per file, FT4 (and FT2) written as ADIF writes them, park references in ADIF's form.
#include "base/AsciiCase.h"
#include "validate/ServiceProfiles.h"
#include "validate/ValueForms.h"

namespace {

// Gives the rule table below a one-letter severity, so that each rule's row stays short.
constexpr Severity E = Severity::Error;

bool IsPota(std::string_view sig) { return EqualFolded(sig, "POTA"); }

// MY_SIG_INFO, MY_SIG, MY_POTA_REF: the park the record is of.
std::string_view Park(const ProfileRecord& record) {
    // MY_POTA_REF wins whatever MY_SIG holds: MY_SIG_INFO K-0001 under MY_SIG POTA with
    // MY_POTA_REF K-0002 gives K-0002.
    if (!record[2].empty()) return record[2];
    // MY_SIG_INFO counts only under MY_SIG POTA, in any letter case. Otherwise the result is
    // empty, which JudgePark takes as a missing park.
    return IsPota(record[1]) ? record[0] : std::string_view();
}

// True means the record breaks the rule, as in the other judges here. With a null message only the
// verdict is wanted, and it must be the same as with one.
bool JudgePark(const ProfileRecord& record, ProfileMessage* message) {
    if (!Park(record).empty()) return false;
    if (message) {
        if (IsPota(record[1])) message->Set("reason", "MY_SIG POTA has no MY_SIG_INFO");
        else if (!record[1].empty()) message->Set("reason", "MY_SIG is " + Quoted(record[1]) + ", not POTA, and there is no MY_POTA_REF");
        else message->Set("reason", "The record names no park");
    }
    return true;
}

// MY_SIG_INFO, MY_SIG (or SIG_INFO, SIG): under SIG POTA, park references as ADIF writes them.
bool JudgeParkReference(const ProfileRecord& record, ProfileMessage* message) {
    // An empty reference passes: there is no form to judge, and a missing park is the matter of
    // pota-park.
    if (record[0].empty() || !IsPota(record[1])) return false;
    std::string why;
    // A comma selects the list form: K-0001 is judged as one reference, K-0001,K-0002 as a list.
    const AdifType type = record[0].find(',') == std::string_view::npos ? AdifType::POTARef : AdifType::POTARefList;
    if (JudgeForm(type, record[0], {}, message ? &why : nullptr) == kNoFlaw) return false;
    if (message) message->Set("reason", why);
    return true;
}

// MODE, SUBMODE
bool JudgeMode(const ProfileRecord& record, ProfileMessage* message) {
    const std::string_view mode = record[0], submode = record[1];
    std::string reason;
    // The first test that holds gives the reason, so MODE FT4 with SUBMODE FT4 gets only this one.
    // MODE MFSK with SUBMODE FT4 passes all three.
    if (EqualFolded(mode, "FT4") || EqualFolded(mode, "FT2"))
        reason = "MODE " + Quoted(mode) + " is a SUBMODE in ADIF: write MODE MFSK, SUBMODE " + Quoted(mode);
    else if (EqualFolded(submode, "FT8"))
        reason = "SUBMODE FT8 is a MODE in ADIF: write MODE FT8 without a SUBMODE";
    else if ((EqualFolded(submode, "FT4") || EqualFolded(submode, "FT2")) && !EqualFolded(mode, "MFSK"))
        reason = "SUBMODE " + Quoted(submode) + " belongs under MODE MFSK, not MODE " + Quoted(mode);
    if (reason.empty()) return false;
    if (message) message->Set("reason", reason);
    return true;
}

// The order of the names in a rule's field list is the order in which its judge or key indexes the
// record, so the two must change together. The first name is also the field that a Value finding
// points at. The names in braces are filled from what the judge and Describe set, so {reason}
// needs a judge that sets "reason".
const ProfileRule kRules[] = {
    {{"pota-required", E, "STATION_CALLSIGN or OPERATOR, CALL, QSO_DATE, TIME_ON, BAND or FREQ, and MODE in every record",
      "a record without TIME_ON"},
     ProfileCheck::Required, "STATION_CALLSIGN|OPERATOR CALL QSO_DATE TIME_ON BAND|FREQ MODE",
     "{field} is missing{where}: POTA takes no QSO without it"},
    {{"pota-park", E, "the park in every record: MY_SIG POTA with MY_SIG_INFO, or MY_POTA_REF", "<MY_SIG:4>POTA without MY_SIG_INFO"},
     ProfileCheck::Record, "MY_SIG_INFO MY_SIG MY_POTA_REF",
     "{reason}: POTA needs the park in every record, as MY_SIG POTA with MY_SIG_INFO, or as MY_POTA_REF", JudgePark},
    {{"pota-park-ref", E, "MY_SIG_INFO (and SIG_INFO) under MY_SIG POTA (SIG POTA) a park reference as ADIF writes it", "<MY_SIG_INFO:6>K 5490"},
     ProfileCheck::Value, "MY_SIG_INFO/SIG_INFO MY_SIG/SIG", "{field} {value}{reason}", JudgeParkReference},
    {{"pota-one-park", E, "one park (or one set of parks) in the whole file", "K-0001 and K-0002 in one file"},
     ProfileCheck::OneValue, "MY_SIG_INFO MY_SIG MY_POTA_REF",
     "{field} {value} is not the park {first} of line {line}: POTA takes a log of one park ({counts})", nullptr, Park},
    {{"pota-one-date", E, "one UTC date (QSO_DATE) in the whole file", "QSOs of 20240704 and 20240705 in one file"},
     ProfileCheck::OneValue, "QSO_DATE",
     "QSO_DATE {value} is not {first} of line {line}: POTA takes a log of one UTC day ({counts})"},
    {{"pota-mode", E, "FT4 and FT2 as MODE MFSK with that SUBMODE, FT8 as a MODE", "<MODE:3>FT4"},
     ProfileCheck::Value, "MODE SUBMODE", "{reason}, as POTA reads the mode", JudgeMode},
};

// A rule set keeps the address of its profile, and this constant lives as long as the program.
const ServiceProfile kProfile{"pota", "POTA",
                              "what POTA asks of an activator's log: the park in every record, one park and one UTC "
                              "day per file, modes as ADIF writes them",
                              {kRules, std::size(kRules)}};

}  // namespace

const ServiceProfile& PotaProfile() { return kProfile; }
