// The Export dialog: the save dialog of the file an export writes, offering its three formats
// as the file types, with a check box for every column of the log rather than those the grid
// shows. The format is the one the file name's extension names (".adi", ".adif", ".adx",
// ".csv"), else that of the file type chosen, whose extension a name without one gets.
// It does not ask before replacing a file: the main window does, knowing whether the file is
// the open log.
#pragma once

#include <QCheckBox>
#include <QFileDialog>
#include <string>

#include "export/ExportFormat.h"

class CExportDlg : public QFileDialog {
    Q_OBJECT

public:
    // Opens in the folder of `suggested`, its name filled in; the type its extension names
    // chosen (ADI for none).
    CExportDlg(const QString& suggested, QWidget* parent = nullptr);

    // After exec(): the file chosen (empty when none), its format, whether every column.
    QString ChosenPath() const;
    ExportFormat ChosenFormat() const;
    bool AllColumns() const { return m_allColumns.isChecked(); }

private:
    // A file type chosen: names without an extension get its own, and a name ending in another
    // format's extension takes this one's.
    void OnTypeChosen(const QString& filter);
    ExportFormat TypeFormat() const;

    QCheckBox m_allColumns;
};
