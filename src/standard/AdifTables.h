// The tables of the ADIF standard, compiled into the program: its data types, its fields with
// their type, enumeration, minimum and maximum, and its enumerations (bands with their edges,
// modes and their submodes, DXCC entities, subdivisions scoped by entity, ...). The data is
// generated from the ADIF workgroup's exported tables by scripts/generate-adif-tables.py
// (AdifTablesData.cpp); see the README for the release and how to regenerate it.
//
// Everything here is constant and may be read from any thread. Texts are views of static
// storage. Names and values are compared as ADIF compares them: without regard to the case of
// ASCII letters.
//
//   const AdifField* field = FindAdifField("cqz");          // type PositiveInteger, 1 to 40
//   const AdifBand* band = AdifBandForFrequency(14.074);    // 20m
//   const AdifEnumValue* sub = FindAdifSubmode("FT4");      // scope "MFSK", its mode
//   const AdifEntity* entity = FindAdifEntity(291);         // UNITED STATES OF AMERICA
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A run of table entries.
template <class T>
struct AdifSpan {
    const T* data = nullptr;
    std::size_t size = 0;

    const T* begin() const { return data; }
    const T* end() const { return data + size; }
    const T& operator[](std::size_t i) const { return data[i]; }
    bool empty() const { return size == 0; }
};

// The data types of ADIF, in the order of the standard's table.
enum class AdifType : std::uint8_t {
    None,  // no (second) type
    AwardList,
    CreditList,
    SponsoredAwardList,
    Boolean,
    Digit,
    Integer,
    Number,
    PositiveInteger,
    Character,
    IntlCharacter,
    Date,
    Time,
    IOTARefNo,
    String,
    IntlString,
    MultilineString,
    IntlMultilineString,
    Enumeration,
    GridSquare,
    GridSquareExt,
    GridSquareList,
    Location,
    POTARef,
    POTARefList,
    SecondarySubdivisionList,
    SecondaryAdministrativeSubdivisionListAlt,
    SOTARef,
    WWFFRef,
};

struct AdifDataType {
    AdifType type;
    std::string_view name;  // "PositiveInteger"
    char indicator;         // the letter a tag may carry, "<QSO_DATE:8:D>"; 0 when it has none
    bool importOnly;        // readers accept it, writers must not use it
};

// One value of an enumeration.
struct AdifEnumValue {
    std::string_view value;  // as the table writes it
    // The value of the field that scopes this one: a submode's MODE, a subdivision's DXCC
    // entity code. Empty in an enumeration that no field scopes.
    std::string_view scope;
    bool deleted;     // no longer current (an entity or subdivision that was)
    bool importOnly;  // readers accept it, writers must not use it
};

struct AdifEnumeration {
    std::string_view name;            // "Band", "Primary_Administrative_Subdivision"
    AdifSpan<AdifEnumValue> values;   // in the table's order (submodes: grouped by mode)
    AdifSpan<std::uint16_t> byValue;  // indexes of `values` by value, then scope, current first
};

struct AdifField {
    std::string_view name;  // upper case, "QSO_DATE"; the header's "USERDEFn" as it stands
    AdifType type;
    // A second, import-only form of the value (CREDIT_SUBMITTED may be an AwardList); None.
    AdifType alternativeType;
    // The enumeration whose values the field takes (of the second form), null when none is in
    // the tables. A field of type Enumeration must take one of them; a String field with an
    // enumeration (SUBMODE, CONTEST_ID) should.
    const AdifEnumeration* enumeration;
    const AdifEnumeration* alternativeEnumeration;
    // The field whose value scopes `enumeration`: SUBMODE's values belong to a MODE, STATE's
    // to a DXCC entity. Empty when not scoped.
    std::string_view scopeField;
    bool hasMinimum;
    double minimum;
    bool hasMaximum;
    double maximum;
    bool importOnly;
    bool headerField;
    std::string_view replacement;  // of an import-only field, the field to use instead; empty
};

struct AdifBand {
    std::string_view name;  // "20m"
    double lowerMHz;        // both edges belong to the band
    double upperMHz;
};

struct AdifEntity {
    int code;               // the DXCC entity code, 0 for "none"
    std::string_view name;  // "UNITED STATES OF AMERICA"
    bool deleted;           // the entity no longer counts
};

// Whether two names or values are the same to ADIF: equal but for the case of ASCII letters.
bool AdifSame(std::string_view a, std::string_view b);

// The release the tables come from: "3.1.6", released "2025-09-15".
std::string_view AdifTablesVersion();
std::string_view AdifTablesReleased();

// Data types.
const AdifDataType& AdifDataTypeOf(AdifType type);  // None: a type of no name
// The type a tag's indicator letter names ('D': Date), in either case; null when none does.
const AdifDataType* AdifDataTypeForIndicator(char indicator);

// Fields, by name (upper case).
AdifSpan<AdifField> AdifFields();
const AdifField* FindAdifField(std::string_view name);

// Enumerations, and the values in them. A lookup returns the first match in `byValue` order,
// so a value that is listed both as deleted and as current (a subdivision that was redrawn)
// is found as current.
const AdifEnumeration* FindAdifEnumeration(std::string_view name);
const AdifEnumValue* FindAdifValue(const AdifEnumeration& enumeration, std::string_view value);
// Among the values of one scope only (a DXCC code as the table writes it: "291").
const AdifEnumValue* FindAdifValue(const AdifEnumeration& enumeration, std::string_view value,
                                   std::string_view scope);
// Whether any value of the enumeration belongs to `scope` (the tables list the subdivisions of
// some entities only: for the others, nothing can be judged).
bool AdifScopeIsListed(const AdifEnumeration& enumeration, std::string_view scope);

// Bands, in frequency order.
AdifSpan<AdifBand> AdifBands();
const AdifBand* FindAdifBand(std::string_view name);
// The band whose edges hold `mhz`; null when none does.
const AdifBand* AdifBandForFrequency(double mhz);

// Modes and submodes: the Mode enumeration's values, and the Submode values whose scope is
// their mode.
AdifSpan<AdifEnumValue> AdifModes();
const AdifEnumValue* FindAdifMode(std::string_view mode);
AdifSpan<AdifEnumValue> AdifSubmodesOf(std::string_view mode);
const AdifEnumValue* FindAdifSubmode(std::string_view submode);

// DXCC entities, in code order.
AdifSpan<AdifEntity> AdifEntities();
const AdifEntity* FindAdifEntity(int code);
