// The user-defined fields a header declares: "<USERDEF1:3:N>SWR",
// "<USERDEF2:7:E>ANTENNA,{YAGI,DIPOLE}", "<USERDEF3:15:N>ELEVATION,{-90:90}". A record's field
// of that name is then judged by its declaration instead of being unknown.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "adif/AdifHeader.h"
#include "standard/AdifTables.h"
#include "validate/ValueForms.h"

struct UserField {
    std::string name;         // upper case
    std::string declaredBy;   // "USERDEF2"
    AdifType type = AdifType::String;  // from the type indicator; String without one
    std::vector<std::string> values;   // the enumeration {A,B}, empty when none
    ValueBounds range;                 // the range {min:max}
};

// A declaration that is broken: which header field, and why ("names FREQ, an ADIF field").
struct UserFieldFault {
    std::size_t headerField;  // index into the header's fields
    std::string reason;       // follows "USERDEF2 "
};

struct UserFields {
    std::vector<UserField> fields;  // in the order of the header
    std::vector<UserFieldFault> faults;

    // The declaration of a field name (any letter case); null when none.
    const UserField* Find(std::string_view name) const;

    std::unordered_map<std::string, std::size_t> byName;  // upper-case name -> index of fields
};

// The declarations among the header's fields (USERDEF followed by a number). A broken one is a
// fault and declares nothing, a second declaration of the same name or number too.
UserFields ReadUserFields(const std::vector<AdifHeaderField>& header);
