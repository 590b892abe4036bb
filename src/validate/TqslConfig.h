// LoTW's rules as the user's TQSL keeps them: the configuration file config.xml that TQSL,
// which signs every upload to LoTW, reads its modes, bands, propagation modes, satellites,
// DXCC entities and station-location subdivisions from. TQSL keeps an updated copy in
// ~/.tqsl/config.xml; Debian's trustedqsl package installs /usr/share/TrustedQSL/config.xml.
// The file is read at run time, never shipped with this program: it changes with LoTW.
//
//   const TqslConfigLoad load = LoadTqslConfig();   // once per run: about 0.5 MB of XML
//   if (load.config) load.config->FindMode("MFSK", "JS8")->lotwMode;   // "DATA"
//   else puts(load.status.c_str());                 // why there is none, and what to install
//
// A configuration is constant once read and may be shared between threads. Names and values
// are found without regard to the case of ASCII letters. Dates are numbers YYYYMMDD.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An entry of TQSL's ADIF mode map: a name a record's MODE or SUBMODE may hold, where ADIF
// has it, and the LoTW mode TQSL uploads it as.
struct TqslModeEntry {
    std::string item;         // "JS8", the name the map is looked up by
    std::string adifMode;     // "MFSK"
    std::string adifSubmode;  // "JS8"; empty for a mode of its own
    std::string lotwMode;     // "DATA"
};

// A mode of LoTW and its group (CW, PHONE, DATA, IMAGE).
struct TqslLotwMode {
    std::string name;
    std::string group;
};

struct TqslBand {
    std::string name;  // "20M"
    double lowerMHz = 0;
    double upperMHz = 0;
};

struct TqslSatellite {
    std::string name;         // "AO-91", as SAT_NAME writes it
    std::string description;  // "AMSAT-OSCAR 91 (RadFxSat / Fox-1B)"
    int startDate = 0;        // 0: none given
    int endDate = 0;          // 0: still in service
};

// One pair of a zone map: an ITU zone and a CQ zone that meet in an entity or subdivision.
struct TqslZones {
    int itu = 0;
    int cq = 0;
};

struct TqslEntity {
    int code = 0;      // the DXCC entity code (TQSL's arrlId)
    std::string name;  // "CANADA"
    bool deleted = false;
    int validFrom = 0;   // the first day it counts; 0: always
    int validUntil = 0;  // the first day it no longer counts; 0: still counts
    std::vector<TqslZones> zones;  // empty when the configuration gives none
};

// A value a station location may take in one of its fields: a state, a province, a county.
struct TqslSubdivision {
    std::string dependency;  // what it belongs to: a DXCC code for a state, a state for a county; empty: every entity whose page has the field
    std::string value;       // "PQ"
    std::string name;        // "Quebec"
    std::vector<TqslZones> zones;
};

// A field of TQSL's station location that holds a subdivision (US_STATE, CA_PROVINCE,
// US_COUNTY, ...), with its values sorted by dependency, then value.
struct TqslLocationField {
    std::string id;         // "CA_PROVINCE"
    std::string label;      // "Province"
    std::string dependsOn;  // the field its values depend on: "DXCC", "US_STATE"; empty
    std::vector<TqslSubdivision> values;
};

class TqslConfig {
public:
    std::string path;     // the file it was read from
    int majorVersion = 0;
    int minorVersion = 0;
    // "11.20"
    std::string Version() const;

    // The map's entry of a MODE's or SUBMODE's value; null when it has none.
    const TqslModeEntry* FindMode(std::string_view item) const;
    const TqslLotwMode* FindLotwMode(std::string_view name) const;
    const TqslBand* FindBand(std::string_view name) const;
    // The band whose edges hold `mhz`; null when none does.
    const TqslBand* BandForFrequency(double mhz) const;
    bool HasPropMode(std::string_view name) const;
    // "AS, AUE, AUR, ...", as the file lists them.
    const std::string& PropModeList() const { return m_propModeList; }
    const TqslSatellite* FindSatellite(std::string_view name) const;
    const std::vector<TqslSatellite>& Satellites() const { return m_satellites; }
    const TqslEntity* FindEntity(int code) const;
    // Of the station-location fields named in `ids`, the one the entity's page has (CA_PROVINCE
    // for Canada among US_STATE, CA_PROVINCE, ...); null when it has none of them.
    const TqslLocationField* EntityField(int code, const std::vector<std::string_view>& ids) const;
    // A value of `field` under `dependency`, null when it has none; ValuesOf gives them all.
    const TqslSubdivision* FindSubdivision(const TqslLocationField& field, std::string_view dependency,
                                           std::string_view value) const;
    std::vector<const TqslSubdivision*> ValuesOf(const TqslLocationField& field, std::string_view dependency) const;

private:
    friend class TqslConfigReader;

    std::vector<TqslModeEntry> m_modes;  // by item
    std::vector<TqslLotwMode> m_lotwModes;  // by name
    std::vector<TqslBand> m_bands;  // by name
    std::vector<std::string> m_propModes;  // as the file lists them
    std::string m_propModeList;
    std::vector<TqslSatellite> m_satellites;  // by name
    std::vector<TqslEntity> m_entities;  // by code
    std::vector<TqslLocationField> m_locationFields;
    // The station-location fields of each entity that has a page of its own: (code, field id).
    std::vector<std::pair<int, std::string>> m_entityFields;
};

// Reads a configuration file; null with the reason in `error` ("line 12: ...") when it cannot
// be read, is no TQSL configuration or lacks a part the rules need.
std::shared_ptr<const TqslConfig> ReadTqslConfig(const std::string& path, std::string& error);

// Where a configuration is looked for, in order.
struct TqslConfigLocations {
    std::string updated;    // TQSL's updated copy: ~/.tqsl/config.xml
    std::string installed;  // the trustedqsl package's: /usr/share/TrustedQSL/config.xml
};
TqslConfigLocations DefaultTqslConfigLocations();

struct TqslConfigLoad {
    std::shared_ptr<const TqslConfig> config;  // null when none could be read
    // One line for the user: which file and configuration version, "TQSL configuration
    // 11.20, /usr/share/TrustedQSL/config.xml", or why there is none and what to install.
    std::string status;
};

// The updated copy when it can be read, unless the installed one is of a later version; else
// the installed one.
TqslConfigLoad LoadTqslConfig(const TqslConfigLocations& locations = DefaultTqslConfigLocations());
