/*
 * Keeps one log's table together with what is known about it: its file, field spellings, header
 * and notes, and the results of the last check or validation. A load that changes the table
 * replaces that knowledge and drops the results, while a load that leaves the table alone leaves
 * them too. Check and validation each discard the problem list first and build a new one from
 * their own run. Statistics, export and search work on the same table through m_cells.
 */
#include "log/LogDocument.h"

#include <algorithm>

#include "adif/LogTable.h"
#include "base/JobProgress.h"
#include "log/RecordRows.h"
#include "validate/ServiceProfiles.h"

namespace {

// Problems coloured under one write access: a few milliseconds.
constexpr std::size_t kProblemsPerColouring = 65536;

// Clears every cell's own back colour, then gives the cells of errors and warnings theirs.
void ColourProblems(CellStore& cells, const ProblemList& problems,
                    const ValidationColours& colours) {
    // The clearing has its own short write access and the colouring takes one per batch, so others
    // can reach the table in between. Lines are mapped to rows once, before the first batch, so
    // the rows must not move until the last batch is done.
    cells.Write()->ClearItemBkColours();
    RecordRows rows;
    rows.Update(*cells.Read());
    for (std::size_t begin = 0; begin < problems.Count(); begin += kProblemsPerColouring) {
        // 150,000 problems make three batches, ending at 65,536, 131,072 and 150,000.
        const std::size_t end = std::min(problems.Count(), begin + kProblemsPerColouring);
        auto table = cells.Write();
        for (std::size_t i = begin; i < end; ++i) {
            const Problem& problem = problems[i];
            const Severity severity = problem.rule->severity;
            // A problem without a line or column has no cell to colour, and notes get no colour.
            if (problem.line <= 0 || problem.column < 0 || severity == Severity::Note) continue;
            const int row = rows.RowOf(problem.line);
            if (row < 0) continue;
            // An error overwrites whatever colour the cell has, and a warning yields to an error
            // colour already there, so a cell with both shows the error whichever comes first.
            if (severity == Severity::Error)
                table->SetItemBkColour(row, problem.column, colours.error);
            else if (table->GetItemBkColour(row, problem.column) != colours.error)
                table->SetItemBkColour(row, problem.column, colours.warning);
        }
    }
}

}  // namespace

LogDocument::LogDocument() { SetupEmptyLogTable(*m_cells.Write()); }

LoadLogResult LogDocument::Load(const std::string& path, IJobProgress& progress, IGrid* screen,
                                IStatusText* statusText, const FieldFilter& fills) {
    const LoadLogResult result = LoadLog(m_cells, path, progress, screen, statusText, fills);
    // An outcome that changed the table breaks out to the clearing below the switch; one that kept
    // it returns at once.
    switch (result.outcome) {
        case LoadOutcome::Loaded:
        case LoadOutcome::ReadError:
        case LoadOutcome::Changed:
        case LoadOutcome::StoppedPartway:
        case LoadOutcome::PassesDisagree:
            // A stop before the first record was read leaves field names alone, which no
            // command can work on.
            m_bLogLoaded = result.table.recordsRead > 0 ? 1 : 0;
            m_file = result.file;
            m_spellings = result.spellings;
            m_header = result.header;
            m_notes = result.notes;
            // With 500 records counted and 120 read, 380 are unread.
            m_nUnreadQsos = result.table.records - result.table.recordsRead;
            break;
        case LoadOutcome::TooLarge:
            if (result.table.tableKept)
                return result;  // the table and what was known of it stay
            // Memory ran out after the table changed: it is empty.
            m_bLogLoaded = 0;
            m_file = {};
            m_spellings.Clear();
            m_header = {};
            m_notes = {};
            m_nUnreadQsos = 0;
            break;
        case LoadOutcome::CannotOpen:
        case LoadOutcome::Empty:
        case LoadOutcome::NoRecords:
        case LoadOutcome::Stopped:
            return result;  // the table and what was known of it stay: the log shown, if any
    }
    // Reached only after the table changed. Old findings name places in the former table and would
    // point at the wrong cells.
    m_lastCheck.reset();
    m_findings.clear();
    m_problems.reset();
    return result;
}

void LogDocument::LoadReferenceLists(const std::string& programDir, const std::string& dataDir) {
    ::LoadReferenceLists(m_referenceLists, programDir, dataDir);
}

// The run marks cells by row; the marks become findings by line, from which the problem list is
// made. With null colours the run is told not to colour, but marks are still gathered.
ContentCheckReport LogDocument::Check(const std::string& programDir, const std::string& dataDir,
                                      IJobProgress& progress, const CheckColours* colours,
                                      bool listProblems) {
    m_findings.clear();
    m_problems.reset();
    std::vector<MarkedCell> marked;
    CheckOutput output;
    output.colourCells = colours != nullptr;
    output.marked = &marked;
    // Loading sits inside the callback, so the reference lists are loaded only if the run asks for
    // them.
    const ContentCheckReport report = RunContentCheck(
        m_cells, colours ? *colours : CheckColours{}, progress,
        [&]() -> const ReferenceLists& {
            LoadReferenceLists(programDir, dataDir);
            return m_referenceLists;
        },
        output);
    {
        // The rows stand as the run left them: nothing else changes the table meanwhile.
        const auto table = m_cells.Read();
        m_findings.reserve(marked.size());
        for (const MarkedCell& cell : marked)
            m_findings.push_back({LineOfRow(*table, cell.row), cell.column, cell.reason});
    }
    m_lastCheck = report;
    // A missing column or an unwanted list leaves m_problems null; the report and the findings are
    // stored all the same.
    m_problems = report.missingColumn || !listProblems
                     ? nullptr
                     : ProblemList::FromCheck(m_findings, m_cells.Read()->GetRowCount());
    return report;
}

std::unique_ptr<Validator> LogDocument::MakeValidator(
    const std::vector<const ServiceProfile*>& profiles, const ProfileContext& context) const {
    auto validator = std::make_unique<Validator>(m_header, m_notes);
    AddProfileRuleSets(*validator, profiles, context);
    return validator;
}

// The validator must be made before profiles and context are moved into the problem list, and it
// is itself handed over only after its run. Findings arrive through the callback with the table
// they belong to, and the gatherer collects them until Finish makes the list.
ValidationSummary LogDocument::Validate(std::vector<const ServiceProfile*> profiles,
                                        std::shared_ptr<const ProfileContext> context,
                                        IJobProgress& progress,
                                        const ValidationColours* colours) {
    m_problems.reset();
    std::unique_ptr<Validator> validator = MakeValidator(profiles, *context);
    ProblemList::Gatherer gatherer(m_cells.Read()->GetRowCount());
    const ValidationSummary summary =
        validator->Run(m_cells, progress, [&](const CellTable& table, const std::vector<Finding>& found) {
            gatherer.Add(table, found);
        });
    m_problems = gatherer.Finish(summary, std::move(validator), std::move(context),
                                 std::move(profiles));
    // Comes last because it reads the finished list; with null colours this step is skipped and
    // clears nothing either.
    if (colours) ColourProblems(m_cells, *m_problems, *colours);
    return summary;
}

// The :: selects the free function; the bare name would find this member, whose parameters differ.
std::optional<LogStatistics> LogDocument::CountStatistics(IJobProgress& progress) const {
    return ::CountStatistics(m_cells, progress);
}

std::optional<LogCounts> LogDocument::CountLog(IJobProgress& progress) const {
    return ::CountLog(m_cells, progress);
}

// Each column name is replaced by the spelling m_spellings gives for it, and the header fields are
// reduced to name, type and value for the user field declarations. The table is not read here, so
// the rows go into the request as given.
ExportRequest LogDocument::MakeExportRequest(ExportFormat format, std::vector<int> rows,
                                            std::vector<ExportColumn> columns) const {
    ExportRequest request;
    request.format = format;
    request.rows = std::move(rows);
    request.columns = std::move(columns);
    for (ExportColumn& column : request.columns)
        column.name = std::string(m_spellings.Of(column.name));
    std::vector<HeaderFieldText> header;
    for (const AdifHeaderField& field : m_header.fields)
        header.push_back({field.name, field.type, field.value});
    request.userFields = UserFieldDeclarations(header);
    return request;
}

ExportFileResult LogDocument::Export(const ExportRequest& request, const std::string& path,
                                     IJobProgress& progress) const {
    ExportFileResult result;
    // The read access is taken inside the job and held until the export ends, so the file shows
    // one state of the table. The job fills the local result by reference and so must finish
    // before this method returns.
    RunWithRelayedProgress(progress, [&](IJobProgress& relayed) {
        const auto table = m_cells.Read();
        result = ExportToFile(*table, request, path, relayed);
    });
    return result;
}

// The flags are stored before the search, so they are remembered whether or not a cell is found.
std::optional<FoundCell> LogDocument::Find(const FindRequest& request, const RowView& rows) {
    m_findFlags = request.flags;
    return FindNext(*m_cells.Read(), rows, request, m_strFindText, m_nFindRow);
}
