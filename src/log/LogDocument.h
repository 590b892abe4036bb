// The loaded log apart from every view of it: its table, the file it came from, whether a log
// is loaded, the find state, the reference lists and what the last check found. The window
// (CMainDlg) and tallyscope-cli each own one and run the same operations on it (load, check,
// validation, statistics, the charts' counts, find), so that the two cannot drift apart. Grids
// show its table through a row view of their own (CGridCtrl); the document knows none of them,
// and finds in the rows of the view it is given.
//
// Threads. The document belongs to the thread that made it (the owner: the window's GUI
// thread, the command-line program's main thread).
//  - Cells(): any thread, under the store's lock. A grid paints from it on the GUI thread
//    while a job writes it.
//  - IsLogLoaded(): any thread.
//  - Load(), Check(), Validate(), LoadReferenceLists(), CountStatistics(), CountLog() and
//    Export(): one at a time, on any one thread (a job's worker). Each takes the store's lock
//    itself, a batch of rows at a time, and holds none while it tells `progress` (which may
//    wait for the GUI thread) or the screen anything. Load() writes the loaded flag and the
//    file's identity, Check() and LoadReferenceLists() the reference lists, Check() the report
//    and the findings, Check() and Validate() the problems.
//  - Everything else, reading what those write included: the owner's thread, while none of
//    them runs. In the window the modal progress dialog keeps every command out while a job
//    runs, and a job hands what the owner is to change to the GUI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adif/LoadLog.h"
#include "check/ContentCheck.h"
#include "check/LogCounts.h"
#include "check/ReferenceLists.h"
#include "check/Statistics.h"
#include "export/ExportLog.h"
#include "log/Problems.h"
#include "table/CellStore.h"
#include "table/FindText.h"
#include "validate/Validator.h"

class IGrid;
class IJobProgress;
class IStatusText;

// The colours a validation gives the cells it found fault with.
struct ValidationColours {
    COLORREF error;
    COLORREF warning;
};

class LogDocument {
public:
    // The empty table the window shows before the first load.
    LogDocument();
    LogDocument(const LogDocument&) = delete;
    LogDocument& operator=(const LogDocument&) = delete;

    CellStore& Cells() { return m_cells; }
    const CellStore& Cells() const { return m_cells; }

    // ---- Loading --------------------------------------------------------------------------
    // Reads `path` into the table (LoadLog), shown on `screen` when given. A log in the table
    // afterwards sets the loaded flag (unless a stop left no record in it) and keeps the
    // file's identity; memory that ran out after the table changed (TooLarge) leaves it
    // empty and clears the flag; a load that left the table as it was (a file without a
    // log: CannotOpen, Empty, NoRecords; Stopped, TooLarge) changes neither, so a log loaded
    // before stays loaded. Every load that changed the table forgets the last check. `fills`,
    // when given, names the fields whose cells are filled, for a caller that reads no others
    // (see CAdifReader::SetFieldsToFill).
    LoadLogResult Load(const std::string& path, IJobProgress& progress, IGrid* screen = nullptr,
                       IStatusText* statusText = nullptr, const FieldFilter& fills = {});
    bool IsLogLoaded() const { return m_bLogLoaded.load() != 0; }
    // QSOs of the loaded file that its load left unread (a read error, a stop): they are not
    // in the table, and the check says so.
    long long UnreadQsos() const { return m_nUnreadQsos.load(); }
    // The loaded file as it was when its load opened it, and how it wrote its field names.
    const FileIdentity& File() const { return m_file; }
    const FieldSpellings& Spellings() const { return m_spellings; }
    // The loaded file's header, and what its load noticed of its structure: what a validation
    // of the table judges beside the cells.
    const AdifHeader& Header() const { return m_header; }
    const ReadNotes& Notes() const { return m_notes; }

    // The current file: the one the user chose last (Open, a drop, the command line), which
    // Reload reads again and Recaster is given.
    const std::string& FilePath() const { return m_strFilePath; }
    void SetFilePath(const std::string& path) { m_strFilePath = path; }

    // ---- Content check ----------------------------------------------------------------------
    // Fills the reference lists from the program and data folders (LoadReferenceLists).
    void LoadReferenceLists(const std::string& programDir, const std::string& dataDir);
    const ReferenceLists& GetReferenceLists() const { return m_referenceLists; }

    // Runs the content check over the table (RunContentCheck), with the lists of the folders
    // loaded once the required columns have been found. With `colours` the cells are coloured
    // (the window); without, the table stays as it is (tallyscope-cli). Keeps the report and
    // every marked cell of the rows checked, in row order and within a row in column order,
    // and, unless `listProblems` is false (tallyscope-cli, which prints the marked cells
    // itself), them as the list of problems (Problems()).
    ContentCheckReport Check(const std::string& programDir, const std::string& dataDir,
                             IJobProgress& progress, const CheckColours* colours, bool listProblems = true);
    // Of the last check since the last load that changed the table; nothing before one.
    const std::optional<ContentCheckReport>& LastCheck() const { return m_lastCheck; }
    const std::vector<CheckFinding>& Findings() const { return m_findings; }

    // ---- Validation ---------------------------------------------------------------------------
    // The validation of the loaded log: the ADIF rules with the user-defined fields its file's
    // header declares, and a rule set per profile of `profiles` judging by `context` (which
    // must outlive the validator). tallyscope-cli validate and Validate() both run one.
    std::unique_ptr<Validator> MakeValidator(const std::vector<const ServiceProfile*>& profiles,
                                             const ProfileContext& context) const;
    // Validates the table (MakeValidator) and keeps what it found as the problems. With
    // `colours` the cells are coloured (the window): every cell loses its own back colour, an
    // earlier check's too, and then each cell of an error or a warning takes its colour, an
    // error's where it has both; without, the table stays as it is.
    ValidationSummary Validate(std::vector<const ServiceProfile*> profiles,
                               std::shared_ptr<const ProfileContext> context,
                               IJobProgress& progress, const ValidationColours* colours);

    // What the last check or validation since the last load that changed the table found;
    // null before one, and after a check that was not to list its problems.
    const std::shared_ptr<const ProblemList>& Problems() const { return m_problems; }

    // ---- Statistics -------------------------------------------------------------------------
    std::optional<LogStatistics> CountStatistics(IJobProgress& progress) const;
    // The counts of the charts and the DXCC matrix (check/LogCounts.h); nothing when stopped.
    std::optional<LogCounts> CountLog(IJobProgress& progress) const;

    // ---- Export -----------------------------------------------------------------------------
    // The export of the table rows `rows` with the columns `columns` (both in the order they are
    // written) as `format`: each field under the name the log wrote it with, and the header's
    // declarations of the user-defined fields.
    ExportRequest MakeExportRequest(ExportFormat format, std::vector<int> rows,
                                    std::vector<ExportColumn> columns) const;
    // Writes `request` into the file at `path` (ExportToFile: a failure or a stop leaves the
    // file as it was) under the store's read lock, on a thread of its own, while this thread
    // tells `progress` how far it has come.
    ExportFileResult Export(const ExportRequest& request, const std::string& path,
                            IJobProgress& progress) const;

    // ---- Find -------------------------------------------------------------------------------
    // One find request (FindNext) over the rows `rows` shows, from the find row on; the first
    // match becomes the find row. Rows here are positions of the view.
    std::optional<FoundCell> Find(const FindRequest& request, const RowView& rows = RowView());
    // The position after which the next downward search goes on: a click moves it, a Find
    // dialog opened again sets it to 0.
    std::int32_t FindRow() const { return m_nFindRow; }
    void SetFindRow(std::int32_t row) { m_nFindRow = row; }
    // The last search text and the flags of the last request, for F3.
    const std::string& FindText() const { return m_strFindText; }
    std::uint32_t FindFlags() const { return m_findFlags; }

private:
    CellStore m_cells;
    std::atomic<std::int32_t> m_bLogLoaded{0};
    std::atomic<long long> m_nUnreadQsos{0};
    FileIdentity m_file;
    FieldSpellings m_spellings;
    AdifHeader m_header;
    ReadNotes m_notes;
    std::string m_strFilePath;

    ReferenceLists m_referenceLists;
    std::optional<ContentCheckReport> m_lastCheck;
    std::vector<CheckFinding> m_findings;
    std::shared_ptr<const ProblemList> m_problems;

    std::string m_strFindText;
    std::int32_t m_nFindRow = 0;
    std::uint32_t m_findFlags = 0;
};
