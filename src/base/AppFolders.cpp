/*
 * Works out folders and the README path with Qt's path classes, converting between QString and
 * byte strings at the edges. DataDir builds on FindDataDir and is the one function here that
 * changes the disk.
 */
#include "base/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "base/XdgFolders.h"

std::string ProgramDir() {
    // applicationDirPath needs an existing application object, hence the test first.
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
    // Anything of that name, even a plain file, stops the creation. mkpath also makes missing
    // parent folders.
    if (!QFileInfo::exists(PathText(dir)))
        QDir().mkpath(PathText(dir));
    return dir;
}

std::string DocumentationFile(const std::string& programDir) {
    const QString candidates[] = {
        PathText(programDir) + "/" TALLYSCOPE_DOC_FROM_BIN "/README.md",
        QStringLiteral(TALLYSCOPE_SOURCE_README),
    };
    // The first regular file wins, so an installed README goes before the source tree's. The
    // canonical path has symbolic links and ".." resolved.
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return PathBytes(QFileInfo(candidate).canonicalFilePath());
    return {};
}
