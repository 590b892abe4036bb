// The rules of the ADIF standard that a validation checks every log against, each with its
// stable id. The README's rule table is this list; AdifRuleSet.h runs them.
#pragma once

#include <cstdint>

#include "standard/AdifTables.h"
#include "validate/Finding.h"

enum class AdifRule : std::uint8_t {
    // The header's declarations, and the file's structure as the reader found it.
    UserdefDeclaration,
    TextAfterRecords,
    RecordWithoutEnd,
    LengthMended,
    LengthInCharacters,
    FieldTwice,
    FieldRepeated,
    TypeIndicator,
    // The field itself.
    UnknownField,
    HeaderField,
    ImportOnlyField,
    IntlField,
    // The value's form, by data type.
    Boolean,
    Number,
    Integer,
    PositiveInteger,
    Digit,
    Date,
    Time,
    GridSquare,
    GridSquareExt,
    GridSquareList,
    Location,
    Iota,
    PotaRef,
    SotaRef,
    WwffRef,
    CreditList,
    AwardList,
    SubdivisionList,
    ControlCharacters,
    LineBreak,
    NonAscii,
    Utf8,
    // The value against the tables and the declarations.
    Range,
    Enumeration,
    UnlistedValue,
    UserdefValue,
    ImportOnlyValue,
    DeletedValue,
    // The value against the record's other fields.
    SubmodeMode,
    ModeWithoutSubmode,
    SubdivisionEntity,
    FreqBand,
    FreqWithoutBand,
    FreqOutsideBands,
    QsoEnd,
    kCount,
};

// Every rule, in AdifRule order.
AdifSpan<RuleInfo> AdifRuleInfos();
const RuleInfo& InfoOf(AdifRule rule);
