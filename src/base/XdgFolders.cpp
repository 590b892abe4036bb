/*
 * Reads the base folders from the environment at each call, and converts paths with Qt's file name
 * encoding in both directions.
 */
#include "base/XdgFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

QString XdgBaseFolder(const char* variable, const char* underHome) {
    // Only an absolute folder counts; a relative one is ignored.
    const QString xdg = qEnvironmentVariable(variable);
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    const QString home = qEnvironmentVariable("HOME");
    // cleanPath drops a trailing slash, so "/home/u/" and ".config" give "/home/u/.config".
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return QDir::cleanPath(home) + "/" + underHome;
    return QString();
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
