/*
 * Finds the folder the program runs from and the user's data folder, falling back from the second
 * to the first when the environment names no usable home.
 */
#include "app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace {

std::string ToBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString DataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path counts as unset, since it would depend on the current directory.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return QDir::cleanPath(home) + "/.local/share";
    return QString();
}

}  // namespace

std::string ProgramDir() {
    if (QCoreApplication::instance())
        return ToBytes(QCoreApplication::applicationDirPath());
    // Without an application object (tools, tests): the link the kernel keeps to the file.
    return ToBytes(QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath());
}

std::string DataDir(const std::string& programDir) {
    const QString base = DataHome();
    if (base.isEmpty())
        return programDir;
    const QString dir = base + "/Fieldmark";
    // mkpath makes missing parents too, such as .local/share in a new home.
    if (!QFileInfo::exists(dir))
        QDir().mkpath(dir);
    return ToBytes(dir);
}
