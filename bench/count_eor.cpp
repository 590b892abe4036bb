// The baseline for reading speed: one pass over a file that only counts "<EOR>" markers (in
// any letter case), with the same 1 MB reads the reader uses.
//   tallyscope-count-eor FILE
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tallyscope-count-eor FILE\n", stderr);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    static char buffer[(1 << 20) + 4];
    std::size_t kept = 0;  // bytes carried from the previous read: a marker may span reads
    long long count = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer + kept, sizeof buffer - 4 - kept);
        if (n <= 0) break;
        const std::size_t size = kept + static_cast<std::size_t>(n);
        const char* p = buffer;
        const char* const end = buffer + size;
        while (end - p >= 5) {
            p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p - 4)));
            if (!p) break;
            if ((p[1] | 0x20) == 'e' && (p[2] | 0x20) == 'o' && (p[3] | 0x20) == 'r' && p[4] == '>') ++count;
            ++p;
        }
        kept = size < 4 ? size : 4;
        std::memmove(buffer, end - kept, kept);
    }
    close(fd);
    std::printf("%lld\n", count);
    return 0;
}
