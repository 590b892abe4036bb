// What the last check or validation of the log found, as the window lists it and walks to it:
// one problem per finding, held by its record's "Line" number so that it stays with its record
// through any sort of the rows. A problem holds no text: its value is the cell's and its
// message is made when it is wanted, from the table as it stands (Message, Value, Field, given
// the row that holds the record now; RecordRows.h finds it).
//
// A list is made once, by the job that found its problems, and is constant afterwards: it may
// be shared and read on any thread, under the store's read lock for what reads the table. It
// describes the table it was found in as long as that keeps its rows and columns (a sort only
// moves them): a load makes the list meaningless, and whoever shows one drops it first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/ContentRules.h"
#include "validate/Finding.h"
#include "validate/Validator.h"

class CellTable;
struct ProfileContext;
struct ServiceProfile;

struct Problem {
    int line = 0;     // the record's "Line" number; 0 for the header or the file as a whole
    int column = -1;  // the table's column; -1 when the problem has no cell
    const RuleInfo* rule = nullptr;
    std::uint32_t note = 0;  // the finding's note, for the rule set that made it
};

enum class ProblemOrigin { Check, Validation };

// A cell the content check marked. The record number stays with its row whatever the rows'
// order (RecordRows, RowsOfLines find the row that holds it now).
struct CheckFinding {
    int line;  // the row's "Line" number, its record's place in the file
    int column;
    CheckReason reason;
};

// The content check's reasons as rules, each an error: "call-length", "mode-list", ...
const RuleInfo& CheckRule(CheckReason reason);

class ProblemList {
public:
    // The cells a check marked, in line order, of a table of `rows` rows.
    static std::shared_ptr<const ProblemList> FromCheck(const std::vector<CheckFinding>& marked,
                                                        int rows);

    // A validation's findings gathered as they come (Validator::Run's sink), then made a list.
    class Gatherer {
    public:
        explicit Gatherer(int rows);
        // A batch of findings of `table`, rows as they stand (under the run's read lock).
        void Add(const CellTable& table, const std::vector<Finding>& findings);
        // The list of what was gathered, for the run that `summary` sums up.
        std::shared_ptr<const ProblemList> Finish(const ValidationSummary& summary,
                                                  std::shared_ptr<const Validator> validator,
                                                  std::shared_ptr<const ProfileContext> context,
                                                  std::vector<const ServiceProfile*> profiles);

    private:
        int m_rows;
        std::vector<Problem> m_found;  // in the order the rows stood
    };

    ProblemOrigin Origin() const { return m_origin; }
    std::size_t Count() const { return m_problems.size(); }
    const Problem& operator[](std::size_t index) const { return m_problems[index]; }
    // In line order, within a line as they were found (by column, cell-less ones first).
    const std::vector<Problem>& All() const { return m_problems; }
    // The problems of record `line` are [Begin(line), End(line)); the line numbers go up to
    // Lines() - 1.
    std::size_t Begin(int line) const { return m_first[static_cast<std::size_t>(line)]; }
    std::size_t End(int line) const { return m_first[static_cast<std::size_t>(line) + 1]; }
    int Lines() const { return static_cast<int>(m_first.size()) - 1; }

    long long Count(Severity severity) const { return m_counts[static_cast<int>(severity)]; }
    // The rules that found something, in the order of their sets and rules, with how often.
    const std::vector<std::pair<const RuleInfo*, long long>>& ByRule() const { return m_byRule; }
    // A validation that a Stop ended: the problems cover the rows before it.
    bool Stopped() const { return m_bStopped; }
    // The services whose profiles a validation ran, and what LoTW's read ("TQSL configuration
    // 11.20, /usr/share/TrustedQSL/config.xml", or why there was none); empty for a check.
    const std::vector<const ServiceProfile*>& Profiles() const { return m_profiles; }
    std::string TqslStatus() const;

    // What a problem says, `row` being the row that holds its record now (0 for line 0):
    // its one-line message, the value it is about as it stands, the field it is about (empty
    // for the file as a whole). Under the store's read lock.
    std::string Message(const CellTable& table, const Problem& problem, int row) const;
    std::string_view Value(const CellTable& table, const Problem& problem, int row) const;
    std::string_view Field(const CellTable& table, const Problem& problem, int row) const;

private:
    ProblemList() = default;
    // Orders `found` by line (stably) and counts them.
    void Take(std::vector<Problem> found, int rows);

    ProblemOrigin m_origin = ProblemOrigin::Check;
    std::vector<Problem> m_problems;
    std::vector<std::size_t> m_first;  // by line, and one past the last line
    long long m_counts[3] = {0, 0, 0};  // by Severity
    std::vector<std::pair<const RuleInfo*, long long>> m_byRule;
    bool m_bStopped = false;
    std::shared_ptr<const Validator> m_validator;
    std::shared_ptr<const ProfileContext> m_context;
    std::vector<const ServiceProfile*> m_profiles;
};
