/*
 * Mounts a tmpfs over the temporary folder. If that fails, the reason is kept and the object stays
 * usable, with FillUp() and MakeReadOnly() returning false.
 */
#include "SmallFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallFileSystem::SmallFileSystem(int kilobytes) {
    if (::geteuid() != 0) {
        m_skipReason = "mounting a small tmpfs needs root";
        return;
    }
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    const QByteArray at = QFile::encodeName(m_dir.path());
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, options.c_str()) != 0) {
        m_skipReason = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return;
    }
    m_bMounted = true;
}

SmallFileSystem::~SmallFileSystem() {
    // Unmounted here, before m_dir's own destructor removes the folder. MNT_DETACH lets this work
    // while a file is still open.
    if (m_bMounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallFileSystem::FillUp() {
    if (!m_bMounted)
        return false;
    const QByteArray path = QFile::encodeName(m_dir.filePath(".filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // With no room even for a new file, it is full already.
    if (fd < 0)
        return errno == ENOSPC;
    static const char block[4096] = {};
    bool full = false;
    // Blocks, then single bytes: a file system may take a small write that a block is too
    // large for.
    for (std::size_t size : {sizeof block, std::size_t{1}}) {
        for (;;) {
            const ssize_t n = ::write(fd, block, size);
            // A partial write also counts as progress; the loop goes on until a write fails.
            if (n > 0)
                continue;
            full = n < 0 && errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    // The result is that of the single bytes, the last pass.
    return full;
}

bool SmallFileSystem::MakeReadOnly() {
    const QByteArray at = QFile::encodeName(m_dir.path());
    // The kernel refuses this while a file there is open for writing.
    return m_bMounted &&
           ::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
