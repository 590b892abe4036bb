// A service's profile (ServiceProfile.h) as a rule set beside the ADIF rules: its table of
// rules run over a log, each rule on the columns of the fields it names.
//
//   validator.AddRuleSet(std::make_unique<ProfileRuleSet>(LotwProfile(), context));
//
// Values are judged as they stand, views into the table; a value of blanks only is a field the
// record does not have. A rule over values that repeat (a mode, a band) judges a record only
// when its values differ from those of the last record it found right.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "validate/RuleSet.h"
#include "validate/ServiceProfile.h"

class ProfileRuleSet final : public IRuleSet {
public:
    ProfileRuleSet(const ServiceProfile& profile, ProfileContext context);

    const ServiceProfile& Profile() const { return *m_profile; }

    AdifSpan<RuleInfo> Rules() const override { return {m_infos.data(), m_infos.size()}; }
    void Prepare(const CellTable& table, unsigned workers) override;
    void CheckFile(const CellTable& table, std::vector<Finding>& out) const override;
    void CheckRows(const CellTable& table, int first, int end, unsigned worker,
                   std::vector<Finding>& out) const override;
    std::string Describe(const CellTable& table, const Finding& finding) const override;
    std::string_view Value(const CellTable& table, const Finding& finding) const override;
    std::string_view Field(const CellTable& table, const Finding& finding) const override;

private:
    // The values of a OneValue rule in the log, in the order they first appear.
    struct Tally {
        struct Value {
            std::string folded;  // upper case
            int firstRow = 0;
            int column = -1;  // where the first record has it
            long long records = 0;
        };
        std::vector<Value> values;  // at most kMaxValues
        long long others = 0;       // the records of the values beyond those
    };
    // A rule as it applies to this log: for Record a variant of its fields, for Required one
    // field or group of them; a finding's note is the index of its instance.
    struct Instance {
        std::size_t rule = 0;  // in the profile's table
        std::vector<std::string_view> names;  // the fields the rule reads here, in its order
        std::vector<int> columns;             // their columns, -1 where the log has none
        std::vector<std::size_t> places;       // their places among m_readColumns' texts of a row
        int subject = -1;     // the column its findings are about, -1: none
        bool active = true;   // false: its data (the TQSL configuration) is missing
        // Required: no field of the group is in the log; Record: none of its fields is, and
        // every record breaks it. Told once, for the log.
        bool absent = false;
        Tally tally;          // OneValue
    };
    static constexpr std::size_t kMaxValues = 64;

    const ProfileRule& RuleOf(const Instance& instance) const { return m_profile->rules[instance.rule]; }
    const RuleInfo* InfoOf(const Instance& instance) const { return &m_infos[instance.rule]; }
    void Gather(const CellTable& table, const Instance& instance, int row, std::vector<std::string_view>& values) const;
    std::string_view KeyOf(const Instance& instance, const ProfileRecord& record) const;
    void Count(const CellTable& table, Instance& instance) const;

    const ServiceProfile* m_profile;
    ProfileContext m_context;
    std::vector<RuleInfo> m_infos;  // the profile's rules' infos, side by side as Rules() gives them
    std::vector<Instance> m_instances;
    // The columns the rules of rows read, each once; a row's texts are read into places in this
    // order, and one place more that is always empty (a field the log does not have).
    std::vector<int> m_readColumns;
    int m_records = 0;
};
