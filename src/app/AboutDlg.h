// The About box: icon, name and build, notice, and links to the program's documentation and
// to the home of the ADIF format.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The notice line, with the given year when it is later than the first year, 2023.
    static QString NoticeText(int year);
};
