// Logs made for a test, of any number of QSOs: a header, then one record a line with the
// fields that the test gives for each QSO, in its order. A value is written as it stands
// (blanks included), its length counted in bytes.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

using QsoFields = std::vector<std::pair<std::string, std::string>>;  // name, value

// QSOs 1 to `count`, QSO i with the fields `fieldsOf(i)`.
std::string LogOfQsos(int count, const std::function<QsoFields(int qso)>& fieldsOf);
