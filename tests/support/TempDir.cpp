/*
 * Gives a test its scratch folder and whole-file access through Qt, reporting setup and write
 * failures as non-fatal failures of the running test. TempDir::File and the std::string overload
 * convert the path and end in the QString overload of WriteFile.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/XdgFolders.h"

// Members are built in declaration order, so m_dir must stay declared before m_path, which reads
// it.
TempDir::TempDir() : m_path(PathBytes(m_dir.path())) {
    EXPECT_TRUE(m_dir.isValid()) << "no temporary folder: " << m_dir.errorString().toStdString();
}

std::string TempDir::File(std::string_view name, QByteArrayView bytes) const {
    const QString path = m_dir.filePath(PathText(std::string(name)));
    WriteFile(path, bytes);
    return PathBytes(path);
}

bool WriteFile(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    // The steps short-circuit: no open without the folder, no write without an open file. A short
    // write counts as a failure.
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) &&
                         file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes.data(), bytes.size()) == bytes.size();
    EXPECT_TRUE(written) << "cannot write " << path.toStdString();
    return written;
}

bool WriteFile(const std::string& path, QByteArrayView bytes) {
    return WriteFile(PathText(path), bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
