// What the problems panel keeps in the program's key beside the visual settings: the services
// whose profiles Validate runs, as "lotw,qrz" (ValidationProfiles, a string value).
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The stored choice; empty when there is none (or no key).
std::string ReadValidationProfiles();
// Stores the choice, creating the key when needed; false with the reason in `why` (when
// given) when it could not be written, the key then left as it was.
bool SaveValidationProfiles(std::string_view ids, QString* why = nullptr);
