/*
 * Sets up Qt's save dialog for an export and settles the format from the file name and the file
 * type. The table of types ties each format to its filter text, and that text is also the key by
 * which the type chosen is found again. Choosing a type adapts the default suffix and the name
 * typed; afterwards ChosenFormat lets the extension of the path outrank the type.
 */
#include "app/ExportDlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

#include "base/XdgFolders.h"

namespace {

const struct {
    ExportFormat format;
    const char* filter;
} kTypes[] = {
    {ExportFormat::Adi, "ADIF files (*.adi)"},
    {ExportFormat::Adx, "ADIF XML files (*.adx)"},
    {ExportFormat::Csv, "CSV files (*.csv)"},
};

}  // namespace

CExportDlg::CExportDlg(const QString& suggested, QWidget* parent)
    : QFileDialog(parent, "Export"), m_allColumns("All columns") {
    setObjectName("IDD_EXPORT");
    // Qt's own dialog, which can hold the check box.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& type : kTypes) filters << type.filter;
    setNameFilters(filters);
    m_allColumns.setObjectName("IDC_EXPORT_ALL_COLUMNS");
    m_allColumns.setToolTip("Every field of the log, in the log's order, also those the grid hides");
    // Qt's own dialog lays its widgets out in a grid; the box gets a new row below them, across
    // the full width.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(&m_allColumns, grid->rowCount(), 0, 1, grid->columnCount());
    connect(this, &QFileDialog::filterSelected, this, &CExportDlg::OnTypeChosen);

    const QFileInfo file(suggested);
    setDirectory(file.absolutePath());
    const ExportFormat format =
        ExportFormatOfPath(PathBytes(file.fileName())).value_or(ExportFormat::Adi);
    for (const auto& type : kTypes)
        if (type.format == format) selectNameFilter(type.filter);
    setDefaultSuffix(ExportFormatName(format));
    selectFile(file.fileName());
}

ExportFormat CExportDlg::TypeFormat() const {
    const QString chosen = selectedNameFilter();
    for (const auto& type : kTypes)
        if (chosen == type.filter) return type.format;
    return ExportFormat::Adi;
}

void CExportDlg::OnTypeChosen(const QString&) {
    const ExportFormat format = TypeFormat();
    setDefaultSuffix(ExportFormatName(format));
    // The name typed so far, when it ends in an export's extension: it takes this one's.
    auto* name = findChild<QLineEdit*>("fileNameEdit");
    // The line edit is found by the object name Qt gives it internally, so it may be absent; the
    // suffix is set by then.
    if (!name) return;
    const QString text = name->text();
    const int dot = text.lastIndexOf('.');
    // With CSV chosen, "log.adi" becomes "log.csv", while "log.old" stays, as its ending names no
    // export format. A dot in first place begins a hidden file's name, not an extension.
    if (dot <= 0 || !ExportFormatOfPath(PathBytes(text))) return;
    name->setText(text.left(dot + 1) + ExportFormatName(format));
}

QString CExportDlg::ChosenPath() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

ExportFormat CExportDlg::ChosenFormat() const {
    // For "log.csv" the result is Csv even while the ADIF type is selected.
    return ExportFormatOfPath(PathBytes(ChosenPath())).value_or(TypeFormat());
}
