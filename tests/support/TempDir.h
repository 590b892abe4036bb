// A temporary folder for one test, and writing and reading whole files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <string_view>

// A new empty folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, as the program takes paths (the file system's bytes).
    const std::string& Path() const { return m_path; }
    // A path inside the folder, which need not exist.
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes the file `name` (a name or a relative path) inside the folder; its path.
    std::string File(std::string_view name, QByteArrayView bytes) const;

private:
    QTemporaryDir m_dir;
    std::string m_path;
};

// Writes `bytes` to the file at `path` (as Qt takes paths, or as the program does), replacing
// it and making the folders on the way; a failure is a failure of the test that asked.
bool WriteFile(const QString& path, QByteArrayView bytes);
bool WriteFile(const std::string& path, QByteArrayView bytes);

// The whole file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
