// Settings that a test stores in the program's key (its own, under ScopedConfigHome) before
// the code under test reads them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "settings/GridSettings.h"

// Number values stored in the key, which is created when missing.
void StoreKeyNumbers(std::initializer_list<std::pair<const char*, std::int32_t>> values);

// Visual settings whose eight colours differ from each other and from the defaults, with the
// style, the scroll mode and the font given, so that a test sees which value went where.
GridSettings DistinctGridSettings(std::uint32_t style, std::uint32_t scroll,
                                  const std::string& font);
