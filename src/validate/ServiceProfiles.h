// The services whose profiles a validation can run beside the ADIF rules, and what a choice of
// them needs: `tallyscope-cli validate --profile lotw,qrz` and the window's list of problems
// both choose from here.
//
//   std::vector<const ServiceProfile*> chosen;
//   std::string error;
//   if (!ReadProfileChoice("lotw,qrz", chosen, error)) puts(error.c_str());
//   const ProfileContext context = MakeProfileContext(chosen);   // reads TQSL's configuration once
//   AddProfileRuleSets(validator, chosen, context);
//   puts(context.tqslStatus.c_str());   // which file and version, or why none
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "validate/ServiceProfile.h"
#include "validate/TqslConfig.h"

class Validator;

// Every profile, in the order they are listed: lotw, qrz, pota.
const std::vector<const ServiceProfile*>& ServiceProfiles();
// The profile of that id (any letter case); null when there is none.
const ServiceProfile* FindServiceProfile(std::string_view id);

// "lotw,qrz": the profiles named, each once, in the order of ServiceProfiles(); false with
// the reason in `error` for an id that names none, or an empty list.
bool ReadProfileChoice(std::string_view list, std::vector<const ServiceProfile*>& chosen, std::string& error);

// What the chosen profiles judge by: the TQSL configuration (read once, here, when a profile
// needs it, from `locations`), and today's UTC date.
ProfileContext MakeProfileContext(const std::vector<const ServiceProfile*>& chosen,
                                  const TqslConfigLocations& locations = DefaultTqslConfigLocations());
ProfileContext MakeProfileContext(TqslConfigLoad tqsl);

// A rule set per chosen profile, beside the ADIF rules.
void AddProfileRuleSets(Validator& validator, const std::vector<const ServiceProfile*>& chosen,
                        const ProfileContext& context);

// The profiles' own tables (LotwProfile.cpp, QrzProfile.cpp, PotaProfile.cpp).
const ServiceProfile& LotwProfile();
const ServiceProfile& QrzProfile();
const ServiceProfile& PotaProfile();
