/*
 * Runs an export from the checked request to the finished file. The rows and columns are checked
 * against the table first, then the writer of the chosen format fills the device through a sink,
 * and the file replaces its target only when everything was written. The system's error number is
 * carried past the later calls so that a failure can be told with its reason. The declarations of
 * user fields taken from a log's header are what the ADI and ADX writers look up by column name.
 */
#include "export/ExportLog.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "export/ExportSink.h"
#include "table/CellTable.h"

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The writers index the table with these numbers without checking them, so this has to pass before
// any of them runs.
bool InsideTable(const CellTable& table, const ExportRequest& request) {
    for (const int row : request.rows)
        if (row < 0 || row >= table.GetRowCount()) return false;
    for (const ExportColumn& column : request.columns)
        if (column.column < 0 || column.column >= table.GetColumnCount()) return false;
    return true;
}

// Why a file could not be written, from the system's error number; the device's own words
// for the rest.
std::string WriteFailure(const std::string& path, int error, const QString& deviceError) {
    // The messages name the folder because QSaveFile creates its temporary file beside the target,
    // so the folder's permissions matter too.
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    std::string why;
    switch (error) {
        case ENOSPC:
        case EDQUOT: why = "the disk is full"; break;
        case EACCES:
        case EPERM: why = "the folder " + folder + " does not allow writing"; break;
        case EROFS: why = "the folder " + folder + " is on a disk that is read-only"; break;
        case ENOENT: why = "the folder " + folder + " does not exist"; break;
        default: why = deviceError.isEmpty() ? std::strerror(error) : deviceError.toStdString(); break;
    }
    return "Cannot write " + path + ": " + why + ". Nothing was changed.";
}

}  // namespace

std::vector<UserFieldDeclaration> UserFieldDeclarations(const std::vector<HeaderFieldText>& header) {
    std::vector<UserFieldDeclaration> declarations;
    for (const HeaderFieldText& field : header) {
        const std::string& name = field.name;
        // "USERDEF" has 7 characters and at least one digit must follow: "USERDEF12" passes,
        // "USERDEF" and "USERDEF1A" do not. The match is in upper case only.
        if (name.size() <= 7 || name.compare(0, 7, "USERDEF") != 0 ||
            name.find_first_not_of("0123456789", 7) != std::string::npos)
            continue;
        // The name ends at the first comma, or is the whole value when there is none: "Rig, {A,B}"
        // declares "Rig", while the full text is kept as the definition to write out again.
        std::string declared = field.value.substr(0, field.value.find(','));
        while (!declared.empty() && declared.back() == ' ') declared.pop_back();
        while (!declared.empty() && declared.front() == ' ') declared.erase(0, 1);
        if (!declared.empty()) declarations.push_back({declared, field.type, field.value});
    }
    return declarations;
}

// The first declaration that matches wins. The pointer leads into `request.userFields` and is good
// only while that vector is unchanged.
const UserFieldDeclaration* FindDeclaration(const ExportRequest& request, std::string_view field) {
    for (const UserFieldDeclaration& declaration : request.userFields)
        if (EqualsIgnoringAsciiCase(declaration.field, field)) return &declaration;
    return nullptr;
}

ExportStatus WriteExport(const CellTable& table, const ExportRequest& request, QIODevice& out,
                         IJobProgress& progress, ExportCounts& counts) {
    // Cleared before the check, so a refused or unfinished export reports no records from an
    // earlier run.
    counts = {};
    if (!InsideTable(table, request)) return ExportStatus::Failed;
    ExportSink sink(out, progress, request.rows.size());
    ExportStatus status = ExportStatus::Failed;
    switch (request.format) {
        case ExportFormat::Adi: status = WriteAdi(table, request, sink); break;
        case ExportFormat::Adx: status = WriteAdx(table, request, sink, counts); break;
        case ExportFormat::Csv: status = WriteCsv(table, request, sink); break;
    }
    if (status == ExportStatus::Written) counts.records = request.rows.size();
    return status;
}

ExportFileResult ExportToFile(const CellTable& table, const ExportRequest& request,
                              const std::string& path, IJobProgress& progress) {
    ExportFileResult result;
    // WriteExport makes the same check, but here it comes before a file is opened and gets a
    // message of its own instead of one drawn from errno.
    if (!InsideTable(table, request)) {
        result.error = "Cannot write " + path + ": the rows or columns asked for are not in the log.";
        return result;
    }
    // The bytes go to a temporary file until commit() renames it, so a file already at `path`
    // stays as it was if the export fails.
    QSaveFile file(QString::fromStdString(path));
    errno = 0;
    // Unbuffered: the export writes large blocks anyway, and a write that fails in a buffer
    // flushed by commit() would not keep commit() from replacing the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = WriteFailure(path, errno, file.errorString());
        return result;
    }
    // Cleared so that a number left by opening the file is not taken for the reason of a failed
    // write.
    errno = 0;
    result.status = WriteExport(table, request, file, progress, result.counts);
    // Saved at once, since cancelWriting() and the calls that build the message may change errno.
    int error = errno;
    if (result.status == ExportStatus::Written) {
        errno = 0;
        if (file.commit()) return result;
        // A commit that fails without setting errno falls back on the number saved after the
        // writing.
        error = errno ? errno : error;
        result.status = ExportStatus::Failed;
    } else {
        file.cancelWriting();
    }
    // A status other than Written or Failed returns with no error text.
    if (result.status == ExportStatus::Failed)
        result.error = WriteFailure(path, error, file.errorString());
    return result;
}
