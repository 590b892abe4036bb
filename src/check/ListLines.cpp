#include "check/ListLines.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace {

// A list holds a few hundred short names. Larger files and longer lines are no lists of
// names: a log or a disk image saved under the name by mistake.
constexpr std::size_t kMaxListFileBytes = 1u << 20;
constexpr std::size_t kMaxListLineBytes = 1024;

// The whole of a regular file of at most kMaxListFileBytes; false for anything else. A FIFO,
// a device (/dev/zero) or a folder is refused before a byte is read, so nothing waits for a
// writer or reads without end; O_NONBLOCK keeps the open of a FIFO from waiting.
bool ReadSmallRegularFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::uint64_t>(info.st_size) > kMaxListFileBytes)
        return false;
    // One byte more than the limit shows a file that grew meanwhile.
    bytes.resize(kMaxListFileBytes + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0)
            return false;
        else
            break;
    }
    if (got > kMaxListFileBytes)
        return false;
    bytes.resize(got);
    return true;
}

void AppendTrimmed(std::string_view line, std::vector<std::string>& names) {
    line = TrimWhiteSpace(line);
    if (!line.empty())
        names.emplace_back(line);
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
    // Byte by byte: the content check trims several cells of every row.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isSpace(text[first]))
        ++first;
    while (end > first && isSpace(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

void AppendResourceLines(std::string_view text, std::vector<std::string>& names) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty()) {
        const std::size_t cr = text.find('\r');
        AppendTrimmed(text.substr(0, cr), names);
        if (cr == std::string_view::npos)
            break;
        text.remove_prefix(cr + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1));
    }
}

bool ReplaceFromListFile(const std::string& path, std::vector<std::string>& names) {
    std::string bytes;
    if (!ReadSmallRegularFile(path, bytes))
        return false;
    names.clear();
    std::string_view text = bytes;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::string_view line = text.substr(0, lf);
        if (line.size() <= kMaxListLineBytes)
            AppendTrimmed(line, names);
        if (lf == std::string_view::npos)
            break;
        text.remove_prefix(lf + 1);
    }
    return true;
}
