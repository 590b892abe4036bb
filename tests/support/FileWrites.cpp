/*
 * Counts writes by watching the file's folder with inotify and picking out the events that carry
 * its name. A watch on the file itself would stay with the old inode when a rename puts a new one
 * in its place. Each Count() empties the queue, so the next starts from zero.
 */
#include "FileWrites.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

FileWrites::FileWrites(const QString& path) : m_strName(QFileInfo(path).fileName()) {
    // Without IN_NONBLOCK, the read in Count() would wait forever once the queue is empty.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const bool watching =
        m_fd >= 0 && inotify_add_watch(m_fd, folder.constData(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0;
    EXPECT_TRUE(watching) << "cannot watch " << folder.constData() << ": " << std::strerror(errno);
}

FileWrites::~FileWrites() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileWrites::Count() {
    // The kernel queues the events as the writes happen: what is there now is complete.
    const QByteArray name = QFile::encodeName(m_strName);
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name == event->name)
                ++count;
            // Records vary in length, as the name follows the fixed part.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}
