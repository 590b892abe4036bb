/*
 * Reads and stores one text value through a RegistryKey that lives for a single call, so nothing
 * stays open in between; the ids pass through as given, neither split nor checked.
 */
#include "settings/ProblemSettings.h"

#include "settings/RegistryKey.h"

namespace {

constexpr char kProfilesValue[] = "ValidationProfiles";

}  // namespace

std::string ReadValidationProfiles() {
    RegistryKey key;
    std::string ids;
    if (!key.Open(kTallyscopeKey) || !key.QueryStringValue(kProfilesValue, ids))
        return {};
    return ids;
}

bool SaveValidationProfiles(std::string_view ids, QString* why) {
    RegistryKey key;
    if (key.Create(kTallyscopeKey) && key.SetStringValue(kProfilesValue, ids))
        return true;
    if (why)
        *why = key.ErrorString();
    return false;
}
