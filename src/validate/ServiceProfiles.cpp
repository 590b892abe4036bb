/*
 * Turns a list of profile ids into rule sets on a validator. ReadProfileChoice resolves the ids
 * through FindServiceProfile, MakeProfileContext gathers what those profiles judge by, and
 * AddProfileRuleSets builds one rule set for each from both. The order of the table in
 * ServiceProfiles is the order of every choice.
 */
#include "validate/ServiceProfiles.h"

#include <QDateTime>
#include <algorithm>
#include <memory>

#include "base/AsciiCase.h"
#include "validate/ProfileRuleSet.h"
#include "validate/Validator.h"

const std::vector<const ServiceProfile*>& ServiceProfiles() {
    static const std::vector<const ServiceProfile*> kProfiles = {&LotwProfile(), &QrzProfile(), &PotaProfile()};
    return kProfiles;
}

const ServiceProfile* FindServiceProfile(std::string_view id) {
    for (const ServiceProfile* profile : ServiceProfiles())
        if (EqualFolded(profile->id, id)) return profile;
    return nullptr;
}

bool ReadProfileChoice(std::string_view list, std::vector<const ServiceProfile*>& chosen, std::string& error) {
    chosen.clear();
    std::size_t start = 0;
    // The bound is <= so that an empty list, or the end of "lotw,", still yields one empty id and
    // is refused. After the last id, start becomes size + 1 and the loop ends.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string_view id = list.substr(start, end - start);
        const ServiceProfile* profile = FindServiceProfile(id);
        if (!profile) {
            std::string ids;
            for (const ServiceProfile* p : ServiceProfiles()) ids += (ids.empty() ? "" : ", ") + std::string(p->id);
            error = (id.empty() ? std::string("an empty profile name") : "no profile \"" + std::string(id) + "\"") +
                    " (the profiles are " + ids + ")";
            chosen.clear();
            return false;
        }
        if (std::find(chosen.begin(), chosen.end(), profile) == chosen.end()) chosen.push_back(profile);
        start = end + 1;
    }
    const auto& all = ServiceProfiles();
    // Sorted by place in the table, so "qrz,lotw" and "lotw,qrz" give the same choice.
    std::sort(chosen.begin(), chosen.end(), [&](const ServiceProfile* a, const ServiceProfile* b) {
        return std::find(all.begin(), all.end(), a) < std::find(all.begin(), all.end(), b);
    });
    return true;
}

ProfileContext MakeProfileContext(TqslConfigLoad tqsl) {
    ProfileContext context;
    context.tqsl = std::move(tqsl.config);
    context.tqslStatus = std::move(tqsl.status);
    const QDate today = QDateTime::currentDateTimeUtc().date();
    // 7 March 2024 becomes 20240307, so dates compare as plain numbers.
    context.today = today.year() * 10000 + today.month() * 100 + today.day();
    return context;
}

ProfileContext MakeProfileContext(const std::vector<const ServiceProfile*>& chosen, const TqslConfigLocations& locations) {
    const bool tqsl = std::any_of(chosen.begin(), chosen.end(), [](const ServiceProfile* p) { return NeedsTqslConfig(*p); });
    // When no chosen profile needs TQSL, no file is read and the context's configuration stays
    // null.
    return MakeProfileContext(tqsl ? LoadTqslConfig(locations) : TqslConfigLoad{});
}

void AddProfileRuleSets(Validator& validator, const std::vector<const ServiceProfile*>& chosen, const ProfileContext& context) {
    for (const ServiceProfile* profile : chosen) validator.AddRuleSet(std::make_unique<ProfileRuleSet>(*profile, context));
}
