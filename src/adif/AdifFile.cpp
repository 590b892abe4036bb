#include "adif/AdifFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kBufferSize = 1u << 20;
}

AdifFile::~AdifFile() { Close(); }

AdifFile::OpenResult AdifFile::Open(const std::string& path) {
    Close();
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; it is dropped again
    // for the regular file that is then read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return OpenResult::CannotOpen;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return OpenResult::CannotOpen;
    }
    if (info.st_size <= 0) {
        ::close(fd);
        return OpenResult::Empty;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_length = static_cast<std::uint64_t>(info.st_size);
    if (!m_buffer) m_buffer.reset(new char[kBufferSize]);
    m_begin = m_end = 0;
    m_delivered = 0;
    m_readError = false;
    m_atEnd = false;
    return OpenResult::Opened;
}

void AdifFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool AdifFile::Rewind() {
    if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_readError = true;
        return false;
    }
    m_begin = m_end = 0;
    m_delivered = 0;
    m_atEnd = false;
    return true;
}

bool AdifFile::Fill() {
    if (m_atEnd || m_fd < 0) return false;
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.get() + m_end, kBufferSize - m_end);
        if (n > 0) {
            m_end += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        m_atEnd = true;
        // A file that ends before the length it had when it was opened has shrunk.
        if (n < 0 || m_delivered + m_end < m_length) m_readError = true;
        return false;
    }
}

bool AdifFile::AppendLine(std::string& out) {
    bool any = false;
    for (;;) {
        if (m_begin == m_end && !Fill()) break;
        const char* start = m_buffer.get() + m_begin;
        const std::size_t available = m_end - m_begin;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        if (!lf) {
            // The line goes on past the buffer: keep all but a final CR, which may turn out
            // to belong to a CR LF line end.
            std::size_t take = available;
            if (start[take - 1] == '\r') --take;
            if (take == 0) {
                // Only a CR is buffered: move it to the front and read on.
                if (!Fill()) {
                    out.push_back('\r');  // a CR at the very end stays in the text
                    m_delivered += 1;
                    m_begin = m_end;
                    any = true;
                    break;
                }
                continue;
            }
            out.append(start, take);
            m_begin += take;
            m_delivered += take;
            any = true;
            continue;
        }
        std::size_t length = static_cast<std::size_t>(lf - start);
        const std::size_t consumed = length + 1;
        if (length > 0 && start[length - 1] == '\r') --length;
        out.append(start, length);
        m_begin += consumed;
        m_delivered += consumed;
        return true;
    }
    return any;
}
