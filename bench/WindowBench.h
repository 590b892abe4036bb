// The start the benchmarks of the real main window share: the offscreen platform, settings
// and data of the run's own, the log named on the command line (or a million QSOs from
// tallyscope-genlog), and the window shown with it loaded.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <string>

#include "app/MainDlg.h"

// Before the QApplication is made: the offscreen platform and `home` as the run's settings
// and data folders.
inline void UseOffscreenAndOwnSettings(const QTemporaryDir& home) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
}

// `given` when it names a log; otherwise a million QSOs written into `home` (empty when the
// generator failed).
inline std::string LogOrGenerated(const char* given, const QTemporaryDir& home) {
    if (given && *given) return given;
    const std::string path = QFile::encodeName(home.filePath("log.adi")).toStdString();
    if (std::system((std::string(TALLYSCOPE_GENLOG) + " 1000000 > '" + path + "'").c_str())) return {};
    return path;
}

// The window made with its log loaded, shown and exposed; false when any step failed.
inline bool ShowLoadedWindow(CMainDlg& dlg) {
    if (!dlg.Create() || !dlg.IsLogLoaded()) return false;
    dlg.show();
    return QTest::qWaitForWindowExposed(&dlg);
}
