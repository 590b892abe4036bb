/*
 * Prepares settings for tests: one function stores numbers under the program's key, the other
 * fills a GridSettings in memory without storing it.
 */
#include "StoredSettings.h"

#include <gtest/gtest.h>

#include "settings/RegistryKey.h"

void StoreKeyNumbers(std::initializer_list<std::pair<const char*, std::int32_t>> values) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(kTallyscopeKey));
    // The cast keeps the 32 bits: -1 is stored as 4294967295.
    for (const auto& [name, value] : values)
        key.SetDWordValue(name, static_cast<std::uint32_t>(value));
}

GridSettings DistinctGridSettings(std::uint32_t style, std::uint32_t scroll,
                                  const std::string& font) {
    GridSettings settings;
    // No two colours are equal, so a test that compares them notices when two settings are
    // swapped.
    settings.textColour = Rgb(1, 2, 3);
    settings.backColour = Rgb(200, 220, 240);
    settings.headTextColour = Rgb(4, 5, 6);
    settings.headBackColour = Rgb(10, 120, 10);
    settings.selTextColour = Rgb(7, 8, 9);
    settings.selBackColour = Rgb(230, 30, 200);
    settings.linesColour = Rgb(40, 50, 60);
    settings.invalidColour = Rgb(70, 80, 90);
    settings.validationErrorColour = Rgb(100, 10, 10);
    settings.validationWarningColour = Rgb(100, 100, 10);
    settings.style = style;
    settings.scroll = scroll;
    settings.font = font;
    return settings;
}
