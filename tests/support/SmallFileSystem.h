// A file system of its own for one test: a tmpfs of a few kilobytes, mounted on a new
// temporary folder, that a test can fill to the last byte or make read-only, as a user's disk
// may be. Mounting needs root (and the right to mount); elsewhere IsMounted() is false and
// SkipReason() says why, for GTEST_SKIP().
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes = 64);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool IsMounted() const { return m_bMounted; }
    const std::string& SkipReason() const { return m_skipReason; }
    QString Path() const { return m_dir.path(); }

    // Writes a file until the file system has no byte left (ENOSPC); true when it is full.
    bool FillUp();
    // Mounts it again read-only; true when that worked.
    bool MakeReadOnly();

private:
    QTemporaryDir m_dir;
    bool m_bMounted = false;
    std::string m_skipReason;
};
