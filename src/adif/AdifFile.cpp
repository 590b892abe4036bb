#include "adif/AdifFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Each part of a file read at once has a buffer: a small one stays in the core's cache and
// costs few fresh pages, which on a short log is a good share of the reading.
constexpr std::size_t kBufferSize = 256u << 10;
}

AdifFile::AdifFile() : m_bufferSize(kBufferSize) {}

AdifFile::~AdifFile() { Close(); }

void AdifFile::SetBufferSize(std::size_t bytes) {
    // Two bytes at least: a CR is held back until the byte after it is seen.
    m_bufferSize = bytes == 0 ? kBufferSize : std::max<std::size_t>(bytes, 2);
    m_buffer.reset(new char[m_bufferSize]);
    Rewind();
}

AdifFile::OpenResult AdifFile::Open(const std::string& path) {
    Close();
    m_openError = 0;
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; a regular file
    // ignores it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        m_openError = errno;
        return OpenResult::CannotOpen;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        m_openError = errno;
    else if (S_ISDIR(info.st_mode))
        m_openError = EISDIR;
    if (m_openError != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return OpenResult::CannotOpen;
    }
    if (info.st_size <= 0) {
        ::close(fd);
        return OpenResult::Empty;
    }
    m_fd = fd;
    m_ownsFd = true;
    m_path = path;
    m_opened = IdentityOf(info);
    m_length = static_cast<std::uint64_t>(info.st_size);
    m_begin = 0;
    m_end = m_length;
    m_readError = false;
    Rewind();
    return OpenResult::Opened;
}

std::unique_ptr<AdifFile> AdifFile::Part(std::uint64_t begin, std::uint64_t end) const {
    auto part = std::make_unique<AdifFile>();
    part->m_fd = m_fd;
    part->m_ownsFd = false;
    part->m_length = m_length;
    part->m_begin = begin;
    part->m_end = end;
    part->m_bufferSize = m_bufferSize;
    part->Rewind();
    return part;
}

FileIdentity AdifFile::IdentityOf(const struct stat& info) {
    const auto ns = [](const timespec& t) {
        return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
    };
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

bool AdifFile::ChangedSinceOpen() const {
    if (m_fd < 0 || !m_ownsFd) return false;
    struct stat read {}, named {};
    if (::fstat(m_fd, &read) != 0 || ::stat(m_path.c_str(), &named) != 0) return true;
    return IdentityOf(read) != m_opened || IdentityOf(named) != m_opened;
}

void AdifFile::Close() {
    if (m_fd >= 0 && m_ownsFd) ::close(m_fd);
    m_fd = -1;
}

bool AdifFile::Rewind() {
    m_offset = m_begin;
    m_delivered = 0;
    m_bufferBegin = m_bufferEnd = 0;
    m_atEnd = false;
    if (!m_buffer) m_buffer.reset(new char[m_bufferSize]);
    return m_fd >= 0;
}

std::size_t AdifFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return done;
}

bool AdifFile::Fill() {
    if (m_atEnd || m_fd < 0) return false;
    if (m_bufferBegin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_bufferBegin, m_bufferEnd - m_bufferBegin);
        m_bufferEnd -= m_bufferBegin;
        m_bufferBegin = 0;
    }
    const std::uint64_t left = m_end - m_offset;
    const std::size_t room = m_bufferSize - m_bufferEnd;
    const std::size_t want = left < room ? static_cast<std::size_t>(left) : room;
    for (;;) {
        const ssize_t n =
            want == 0 ? 0 : ::pread(m_fd, m_buffer.get() + m_bufferEnd, want, static_cast<off_t>(m_offset));
        if (n > 0) {
            m_bufferEnd += static_cast<std::size_t>(n);
            m_offset += static_cast<std::uint64_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        m_atEnd = true;
        // A read that fails, or a file that ends before the length it had when it was
        // opened, ends the text here.
        if (n < 0 || m_offset < m_end) m_readError = true;
        return false;
    }
}

bool AdifFile::AppendLine(std::string& out) {
    m_lastLineEnd = {};
    for (;;) {
        if (m_bufferBegin == m_bufferEnd && !Fill()) return false;
        const char* start = m_buffer.get() + m_bufferBegin;
        const std::size_t available = m_bufferEnd - m_bufferBegin;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        if (!lf) {
            // The line goes on past the buffer: hand out what it holds, all but a final CR,
            // which may turn out to belong to a CR LF line end.
            std::size_t take = available;
            if (start[take - 1] == '\r') --take;
            if (take == 0) {
                // Only a CR is buffered: read on behind it.
                if (!Fill()) {
                    out.push_back('\r');  // a CR at the very end stays in the text
                    m_delivered += 1;
                    m_bufferBegin = m_bufferEnd;
                    return true;
                }
                continue;
            }
            out.append(start, take);
            m_bufferBegin += take;
            m_delivered += take;
            return true;
        }
        std::size_t length = static_cast<std::size_t>(lf - start);
        const std::size_t consumed = length + 1;
        m_lastLineEnd = "\n";
        if (length > 0 && start[length - 1] == '\r') {
            --length;
            m_lastLineEnd = "\r\n";
        }
        out.append(start, length);
        m_bufferBegin += consumed;
        m_delivered += consumed;
        return true;
    }
}

std::string_view AdifFile::Buffered() {
    // Only what is buffered when there is any: reading more here would cut the pieces of a
    // longer line elsewhere than AppendLine does.
    if (m_bufferBegin == m_bufferEnd && !Fill()) return {};
    return {m_buffer.get() + m_bufferBegin, m_bufferEnd - m_bufferBegin};
}

void AdifFile::SkipLine(std::size_t bytes) {
    const char* start = m_buffer.get() + m_bufferBegin;
    m_lastLineEnd = bytes >= 2 && start[bytes - 2] == '\r' ? "\r\n" : "\n";
    m_bufferBegin += bytes;
    m_delivered += bytes;
}
