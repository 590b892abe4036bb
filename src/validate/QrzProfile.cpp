// QRZ Logbook's profile: its ADIF import files each QSO in the logbook whose callsign is the
// record's STATION_CALLSIGN, exactly as written, and needs the QSO's band.
#include "standard/AdifTables.h"
#include "validate/ServiceProfiles.h"
#include "validate/ValueForms.h"

namespace {

constexpr Severity E = Severity::Error;

// BAND, FREQ: a band, or a frequency in one of ADIF's bands.
bool JudgeBand(const ProfileRecord& record, ProfileMessage* message) {
    if (!record[0].empty()) return false;
    double mhz = 0;
    if (record[1].empty()) {
        if (message) message->Set("reason", "The record has neither BAND nor FREQ");
        return true;
    }
    if (!ReadAdifNumber(record[1], mhz) || AdifBandForFrequency(mhz)) return false;  // a band of its own, or ADIF's rules tell
    if (message) message->Set("reason", "The record has no BAND, and FREQ " + Quoted(record[1]) + " lies in no band (ADIF writes MHz)");
    return true;
}

const ProfileRule kRules[] = {
    {{"qrz-required", E, "STATION_CALLSIGN, CALL, QSO_DATE, TIME_ON and MODE in every record", "a record without STATION_CALLSIGN"},
     ProfileCheck::Required, "STATION_CALLSIGN CALL QSO_DATE TIME_ON MODE",
     "{field} is missing{where}: QRZ's logbook takes no QSO without it"},
    {{"qrz-band", E, "BAND, or a FREQ that lies in one of ADIF's bands", "<FREQ:5>14074 without BAND"},
     ProfileCheck::Record, "BAND FREQ", "{reason}: QRZ needs the QSO's band", JudgeBand},
    {{"qrz-station", E, "one STATION_CALLSIGN in the whole file, as QRZ files each QSO in the logbook of exactly that callsign, /P included",
      "W1AW and W1AW/P in one file"},
     ProfileCheck::OneValue, "STATION_CALLSIGN",
     "STATION_CALLSIGN {value} is not {first} of line {line}: QRZ files each QSO in the logbook of exactly its "
     "STATION_CALLSIGN ({counts})"},
};

const ServiceProfile kProfile{"qrz", "QRZ Logbook",
                              "how QRZ Logbook's ADIF import files a QSO: by its STATION_CALLSIGN, with its band",
                              {kRules, std::size(kRules)}};

}  // namespace

const ServiceProfile& QrzProfile() { return kProfile; }
