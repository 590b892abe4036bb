// The rules of the ADIF standard (AdifRules.h) as a rule set: every cell of a log judged by its
// field's data type, range and enumeration from the standard's tables (or by the header's
// USERDEF declaration), and against the record's other fields where ADIF ties them together
// (SUBMODE and MODE, STATE and DXCC, FREQ and BAND, the QSO's start and end).
//
// Cells are judged as they stand, as views into the table; an empty cell, or one of blanks
// only, is a field the record does not have. Values are compared as ADIF compares them,
// without regard to letter case. What is wrong with a field itself (a field ADIF does not
// know, one it keeps for old logs only) is told once per log, at the first record that has it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "adif/AdifHeader.h"
#include "adif/ReadNotes.h"
#include "validate/AdifRules.h"
#include "validate/RuleSet.h"
#include "validate/UserFields.h"
#include "validate/ValueForms.h"

class AdifRuleSet final : public IRuleSet {
public:
    // The header's fields declare the user-defined fields (an empty header: none); the
    // reader's notes tell what it noticed of the file's structure (none: nothing to tell).
    explicit AdifRuleSet(const AdifHeader& header, const ReadNotes& notes = {});

    AdifSpan<RuleInfo> Rules() const override { return AdifRuleInfos(); }
    void Prepare(const CellTable& table, unsigned workers) override;
    void CheckFile(const CellTable& table, std::vector<Finding>& out) const override;
    void CheckRows(const CellTable& table, int first, int end, unsigned worker,
                   std::vector<Finding>& out) const override;
    std::string Describe(const CellTable& table, const Finding& finding) const override;
    std::string_view Value(const CellTable& table, const Finding& finding) const override;
    std::string_view Field(const CellTable& table, const Finding& finding) const override;

private:
    // How a column is judged.
    struct Column {
        enum class Kind { Skipped, Adif, User, Unknown };
        Kind kind = Kind::Skipped;
        std::string name;  // the column's header
        const AdifField* field = nullptr;   // the ADIF field of that name
        const AdifField* judgedAs = nullptr;  // whose value rules apply (VE_PROV: STATE's)
        const UserField* user = nullptr;
        // How its enumeration is judged.
        enum class Values { None, Listed, Entity, Mode, Submode, Subdivision };
        Values values = Values::None;
        int scopeColumn = -1;  // the column that scopes its enumeration (MODE, DXCC), -1: none
        std::vector<bool> listedScopes;  // DXCC codes whose subdivisions the tables list
        // A rule about the field itself (unknown, import-only, ...) is told once, at the first
        // record that has a value in it, with the number of records that do.
        bool fieldRules = false;
        int firstRow = -1;
        int records = 0;
        // The other column whose text a verdict on this one depends on (-1: none), or
        // kNoRepeat when there are several. A log repeats its values (bands, modes, flags):
        // a value found right once is right again beside the same other text.
        int dependsOn = -1;
        bool latitude = false, longitude = false;  // LAT, MY_LAT; LON, MY_LON
        // A column judged by its form alone (no range, enumeration or other field): the type
        // whose SurelyRight values need no judging; None for the others.
        AdifType formOnly = AdifType::None;
    };
    static constexpr int kNoRepeat = -2;
    // The columns of the fields that other fields are judged against; -1 when absent.
    struct Roles {
        int mode = -1, submode = -1, band = -1, freq = -1, bandRx = -1, freqRx = -1;
        int qsoDate = -1, timeOn = -1, qsoDateOff = -1, timeOff = -1;
    };
    class Verdicts;
    class RowTexts;

    // The steps of Prepare: which column plays which part (MODE, BAND, ...); how many records
    // have the fields whose name is a finding; how each column is judged; the findings of the
    // reader's notes.
    int ColumnOf(std::string_view field) const;  // of the ADIF field, -1 when none
    void FindRoles();
    void CountFieldRecords(const CellTable& table);
    void SettleJudging();
    void PrepareNotes(const CellTable& table);
    bool TypeIndicatorFits(const Column& column, char indicator) const;
    std::string DescribeNote(const CellTable& table, const Finding& finding) const;

    void JudgeCell(const RowTexts& row, int column, Verdicts& verdicts) const;
    void JudgeField(const Column& column, Verdicts& verdicts) const;
    void JudgeAdifValue(const RowTexts& row, int column, std::string_view value, Verdicts& verdicts) const;
    void JudgeEnumeration(const RowTexts& row, int column, std::string_view value, Verdicts& verdicts) const;
    void JudgeUserValue(const UserField& user, std::string_view name, std::string_view value,
                        Verdicts& verdicts) const;
    void JudgeScoped(const RowTexts& row, int column, std::string_view value, Verdicts& verdicts) const;
    void JudgeSubmode(const RowTexts& row, std::string_view value, Verdicts& verdicts) const;
    void JudgeMode(const RowTexts& row, std::string_view value, Verdicts& verdicts) const;
    void JudgeFrequency(const RowTexts& row, int column, std::string_view value, Verdicts& verdicts) const;
    void JudgeQsoEnd(const RowTexts& row, int column, Verdicts& verdicts) const;

    AdifHeader m_header;
    UserFields m_userFields;
    ReadNotes m_notes;
    std::vector<Finding> m_noteFindings;  // of rows, in row order (the file's: m_fileFindings)
    std::vector<Finding> m_fileFindings;
    std::vector<Column> m_columns;  // by table column
    std::vector<int> m_judged;      // the columns that are judged, in order
    Roles m_roles;
    int m_firstColumn = 0;  // after the fixed ones
};
