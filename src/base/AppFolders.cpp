#include "base/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "base/XdgFolders.h"

std::string ProgramDir() {
    if (QCoreApplication::instance())
        return PathBytes(QCoreApplication::applicationDirPath());
    // Without an application object (tools, tests): the link the kernel keeps to the file.
    return PathBytes(QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath());
}

std::string FindDataDir(const std::string& programDir) {
    const QString base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    if (base.isEmpty())
        return programDir;
    return PathBytes(base + "/Fieldmark");
}

std::string DataDir(const std::string& programDir) {
    const std::string dir = FindDataDir(programDir);
    if (!QFileInfo::exists(PathText(dir)))
        QDir().mkpath(PathText(dir));
    return dir;
}
