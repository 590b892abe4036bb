/*
 * Turns a header's USERDEF declarations into a lookup table of fields, and gives a reason for each
 * one it rejects. ReadUserFields goes through the header once, in order: it picks out declarations
 * by name, splits each value at its first comma into a name and an optional brace part, and stores
 * a field only after every check has passed. Names are upper-cased both when stored and when
 * looked up, so letter case does not matter.
 */
#include "validate/UserFields.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperCopy(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = Upper(c);
    return upper;
}

// "USERDEF" and a number of 1 or more: the number, else an empty view.
std::string_view DeclarationNumber(std::string_view name) {
    constexpr std::string_view kPrefix = "USERDEF";
    // The size test also turns away a bare "USERDEF", which has no number.
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return {};
    const std::string_view number = name.substr(kPrefix.size());
    if (number.find_first_not_of("0123456789") != std::string_view::npos) return {};
    // "USERDEF0" and "USERDEF00" are no declarations: they are passed over without a fault.
    if (number.find_first_not_of('0') == std::string_view::npos) return {};
    return number;
}

// Reads "{A,B,C}" or "{-50:150}" into `field`; the reason it cannot, else empty.
std::string ReadBraces(std::string_view braces, UserField& field) {
    if (braces.size() < 2 || braces.front() != '{' || braces.back() != '}')
        return "has text after its name that is no {enumeration} or {minimum:maximum}";
    const std::string_view inside = braces.substr(1, braces.size() - 2);
    const std::size_t colon = inside.find(':');
    // A colon makes a range only when there is no comma: "{-50:150}" is a range, "{A:B,C}" an
    // enumeration of "A:B" and "C".
    if (colon != std::string_view::npos && inside.find(',') == std::string_view::npos) {
        double minimum = 0, maximum = 0;
        if (!ReadAdifNumber(inside.substr(0, colon), minimum) || !ReadAdifNumber(inside.substr(colon + 1), maximum))
            return "has a range whose ends are not numbers";
        if (minimum > maximum) return "has a range whose minimum is above its maximum";
        if (field.type != AdifType::Number) return "has a range, but its type is not N (Number)";
        field.range = {true, minimum, true, maximum};
        return {};
    }
    for (std::string_view rest = inside;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view value = rest.substr(0, comma);
        // Catches "{}", "{A,,B}" and also "{A,}", where the text left after the last comma is
        // empty.
        if (value.empty()) return "has an empty value in its enumeration";
        field.values.emplace_back(value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return {};
}

}  // namespace

// The pointer goes into `fields`, so it holds only until that vector changes.
const UserField* UserFields::Find(std::string_view name) const {
    const auto found = byName.find(UpperCopy(name));
    return found == byName.end() ? nullptr : &fields[found->second];
}

UserFields ReadUserFields(const std::vector<AdifHeaderField>& header) {
    UserFields result;
    // Sets, so that a header of thousands of declarations costs no more than their number.
    std::unordered_set<std::string_view> numbers;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const AdifHeaderField& h = header[i];
        const std::string_view number = DeclarationNumber(h.name);
        if (number.empty()) continue;
        const auto fault = [&](std::string reason) { result.faults.push_back({i, std::move(reason)}); };
        const std::string_view value = h.value;
        // Only the first comma splits: "ANTENNA,{YAGI,DIPOLE}" gives the name ANTENNA and the
        // braces "{YAGI,DIPOLE}".
        const std::size_t comma = value.find(',');
        const std::string_view name = value.substr(0, comma);
        UserField field;
        field.declaredBy = h.name;
        field.name = UpperCopy(name);
        if (name.empty()) {
            fault("declares no name");
            continue;
        }
        if (name.front() == ' ' || name.back() == ' ') {
            fault("declares a name that begins or ends with a blank");
            continue;
        }
        if (name.find_first_of(":<>{}") != std::string_view::npos) {
            fault("declares a name holding a colon, an angle or a curly bracket");
            continue;
        }
        if (FindAdifField(name)) {
            fault("declares " + field.name + ", which is an ADIF field");
            continue;
        }
        // The type must be set before the braces are read, because ReadBraces accepts a range only
        // for a Number.
        if (h.type != 0) {
            const AdifDataType* type = AdifDataTypeForIndicator(h.type);
            if (!type) {
                fault(std::string("has the type indicator ") + h.type + ", which ADIF does not know");
                continue;
            }
            field.type = type->type;
        }
        if (comma != std::string_view::npos) {
            std::string reason = ReadBraces(value.substr(comma + 1), field);
            if (!reason.empty()) {
                fault(std::move(reason));
                continue;
            }
        }
        // Leading zeros are dropped, so USERDEF01 and USERDEF1 count as the same number.
        // DeclarationNumber has refused all-zero numbers, so a digit is always found.
        const std::string_view trimmedNumber = number.substr(number.find_first_not_of('0'));
        if (numbers.count(trimmedNumber)) {
            fault("is declared a second time");
            continue;
        }
        if (result.byName.count(field.name)) {
            fault("declares " + field.name + ", which an earlier USERDEF declares");
            continue;
        }
        // Reached only by a sound declaration, so a broken one reserves neither its number nor its
        // name. The set holds views into the header's names, which outlive it.
        numbers.insert(trimmedNumber);
        // The size before the push is the new field's index, and the name is copied here before
        // the field is moved away.
        result.byName.emplace(field.name, result.fields.size());
        result.fields.push_back(std::move(field));
    }
    return result;
}
