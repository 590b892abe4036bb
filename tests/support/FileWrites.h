// How often a file is written, as the file system tells it (inotify): each time the file is
// put in place by a rename (as an atomic save does) or closed after writing counts once.
#pragma once

#include <QString>

class FileWrites {
public:
    // Watches the file at `path`; its folder must exist.
    explicit FileWrites(const QString& path);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // The writes since the watch began (or since the last Count()).
    int Count();

private:
    int m_fd = -1;
    QString m_strName;
};
