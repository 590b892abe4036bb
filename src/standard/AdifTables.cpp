/*
 * Answers lookups over constant tables, mostly by binary search with case-folded comparison. Each
 * searched table has to be sorted exactly as its search compares, or entries that exist are not
 * found. An enumeration keeps its values in their own order, with byValue as a second order of
 * indexes for finding a value, and optionally its scope. The pointers and spans handed out refer
 * to the tables themselves, and a search without a match gives null or an empty span.
 */
#include "standard/AdifTables.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/AsciiCase.h"
#include "standard/AdifTablesData.h"

using namespace adif_tables;

namespace {


// The entry of a table sorted by folded name whose name matches; null when none does.
template <class T, class Name>
const T* FindByName(const T* first, std::size_t count, std::string_view name, Name nameOf) {
    const T* last = first + count;
    const T* found = std::lower_bound(first, last, name, [&](const T& entry, std::string_view wanted) {
        return CompareFolded(nameOf(entry), wanted) < 0;
    });
    // The search stops at the first entry not before the name, which may be a later neighbour, so
    // equality is tested separately.
    return found != last && EqualFolded(nameOf(*found), name) ? found : nullptr;
}

// The first index in `byValue` order whose value (and, when `scope` is given, scope) is not
// before the wanted one.
const std::uint16_t* LowerBound(const AdifEnumeration& e, std::string_view value, const std::string_view* scope) {
    // byValue has to be sorted by value and then by scope. If a value is listed in scopes A and B,
    // the search without a scope lands on A's entry, the first of the run, and the search with
    // scope B on the second.
    return std::lower_bound(e.byValue.begin(), e.byValue.end(), value, [&](std::uint16_t index, std::string_view wanted) {
        const AdifEnumValue& v = e.values[index];
        const int byValue = CompareFolded(v.value, wanted);
        if (byValue != 0 || !scope) return byValue < 0;
        return CompareFolded(v.scope, *scope) < 0;
    });
}

// The name has to be one the tables hold, as the result of the search is dereferenced directly.
const AdifEnumeration& Enumeration(std::string_view name) {
    // The generated tables always hold the ones the lookups below name.
    return *FindAdifEnumeration(name);
}

}  // namespace

bool AdifSame(std::string_view a, std::string_view b) { return EqualFolded(a, b); }

std::string_view AdifTablesVersion() { return kVersion; }
std::string_view AdifTablesReleased() { return kReleased; }

const AdifDataType& AdifDataTypeOf(AdifType type) {
    static const AdifDataType none{AdifType::None, {}, 0, false};
    if (type == AdifType::None) return none;
    // Rows follow the order of the enum with none for None, so the type numbered 1 is row 0.
    // Reordering one side without the other would return the wrong type.
    return kDataTypes[static_cast<std::size_t>(type) - 1];
}

const AdifDataType* AdifDataTypeForIndicator(char indicator) {
    // Answered before the search, where a zero would match a type whose own indicator is zero.
    if (indicator == 0) return nullptr;
    // The number of WWFFRef serves as the row count, because rows start at number 1. A type added
    // after it is not searched until this bound is moved.
    for (const AdifDataType& type : AdifSpan<AdifDataType>{kDataTypes, static_cast<std::size_t>(AdifType::WWFFRef)})
        if (type.indicator == UpperAscii(indicator)) return &type;
    return nullptr;
}

AdifSpan<AdifField> AdifFields() { return {kFields, kFieldCount}; }

const AdifField* FindAdifField(std::string_view name) {
    return FindByName(kFields, kFieldCount, name, [](const AdifField& f) { return f.name; });
}

const AdifEnumeration* FindAdifEnumeration(std::string_view name) {
    return FindByName(kEnumerations, kEnumerationCount, name, [](const AdifEnumeration& e) { return e.name; });
}

const AdifEnumValue* FindAdifValue(const AdifEnumeration& enumeration, std::string_view value) {
    // Starts at the first entry with the value in any scope; entries of equal value stand side by
    // side in byValue, so the loop can end at the first different one.
    const std::uint16_t* first = LowerBound(enumeration, value, nullptr);
    const AdifEnumValue* found = nullptr;
    for (const std::uint16_t* i = first; i != enumeration.byValue.end(); ++i) {
        const AdifEnumValue& v = enumeration.values[*i];
        if (!EqualFolded(v.value, value)) break;
        if (!v.deleted) return &v;  // a current one in any scope before a deleted one
        if (!found) found = &v;
    }
    // Reached without a current entry: the first deleted one, or null when the value is not
    // listed.
    return found;
}

const AdifEnumValue* FindAdifValue(const AdifEnumeration& enumeration, std::string_view value,
                                   std::string_view scope) {
    const std::uint16_t* found = LowerBound(enumeration, value, &scope);
    if (found == enumeration.byValue.end()) return nullptr;
    const AdifEnumValue& v = enumeration.values[*found];
    return EqualFolded(v.value, value) && EqualFolded(v.scope, scope) ? &v : nullptr;
}

bool AdifScopeIsListed(const AdifEnumeration& enumeration, std::string_view scope) {
    // A plain scan, as neither order of the enumeration is one by scope alone that a binary search
    // could use.
    return std::any_of(enumeration.values.begin(), enumeration.values.end(),
                       [&](const AdifEnumValue& v) { return EqualFolded(v.scope, scope); });
}

AdifSpan<AdifBand> AdifBands() { return {kBands, kBandCount}; }

const AdifBand* FindAdifBand(std::string_view name) {
    // The bands by name, for a lookup per QSO.
    static const std::vector<const AdifBand*> byName = [] {
        // Runs once, at the first call. kBands itself stays in order of frequency, which
        // AdifBandForFrequency needs, so the name order is a list of pointers into it.
        std::vector<const AdifBand*> bands;
        for (const AdifBand& band : AdifBands()) bands.push_back(&band);
        std::sort(bands.begin(), bands.end(),
                  [](const AdifBand* a, const AdifBand* b) { return CompareFolded(a->name, b->name) < 0; });
        return bands;
    }();
    const auto found = std::lower_bound(byName.begin(), byName.end(), name, [](const AdifBand* band, std::string_view wanted) {
        return CompareFolded(band->name, wanted) < 0;
    });
    return found != byName.end() && EqualFolded((*found)->name, name) ? *found : nullptr;
}

const AdifBand* AdifBandForFrequency(double mhz) {
    // The bands do not overlap: the last one that starts at or below the frequency is the
    // only one that can hold it.
    const AdifBand* after = std::upper_bound(kBands, kBands + kBandCount, mhz,
                                             [](double f, const AdifBand& band) { return f < band.lowerMHz; });
    // The frequency lies below the first band, and there is no entry before it to step back to.
    if (after == kBands) return nullptr;
    const AdifBand* band = after - 1;
    // Both edges belong to the band. With neighbours 1.8 to 2.0 and 3.5 to 4.0, 3.0 steps back to
    // the first and fails here, as 3.0 > 2.0.
    return mhz <= band->upperMHz ? band : nullptr;
}

// The whole list, with entries marked as deleted left in.
AdifSpan<AdifEnumValue> AdifModes() { return Enumeration("Mode").values; }

const AdifEnumValue* FindAdifMode(std::string_view mode) { return FindAdifValue(Enumeration("Mode"), mode); }

AdifSpan<AdifEnumValue> AdifSubmodesOf(std::string_view mode) {
    // Takes one unbroken run, so the submodes of a mode have to stand together in the table. For a
    // mode without submodes both searches end at the end of the table, and the span is empty.
    const AdifSpan<AdifEnumValue> all = Enumeration("Submode").values;
    const AdifEnumValue* first = std::find_if(all.begin(), all.end(),
                                              [&](const AdifEnumValue& v) { return EqualFolded(v.scope, mode); });
    const AdifEnumValue* last = std::find_if(first, all.end(),
                                             [&](const AdifEnumValue& v) { return !EqualFolded(v.scope, mode); });
    return {first, static_cast<std::size_t>(last - first)};
}

const AdifEnumValue* FindAdifSubmode(std::string_view submode) {
    // Searched without a scope, so the mode need not be known; the entry's scope names it.
    return FindAdifValue(Enumeration("Submode"), submode);
}

AdifSpan<AdifEntity> AdifEntities() { return {kEntities, kEntityCount}; }

const AdifEntity* FindAdifEntity(int code) {
    const AdifEntity* last = kEntities + kEntityCount;
    // Needs the entities in ascending order of code; a code that falls in a gap lands on the next
    // higher one and is turned down below.
    const AdifEntity* found = std::lower_bound(kEntities, last, code,
                                               [](const AdifEntity& e, int wanted) { return e.code < wanted; });
    return found != last && found->code == code ? found : nullptr;
}
