/* Loaded with LD_PRELOAD into a program under test: every pread of a regular file fails
 * with EIO from byte TALLYSCOPE_FAIL_READS_FROM on, and a read across that byte ends there,
 * as when a disk gives up in the middle of a file. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

typedef ssize_t (*PreadFunction)(int, void*, size_t, off_t);

static ssize_t FailingPread(const char* name, int fd, void* buffer, size_t size, off_t offset) {
    PreadFunction real = (PreadFunction)dlsym(RTLD_NEXT, name);
    const char* from = getenv("TALLYSCOPE_FAIL_READS_FROM");
    struct stat info;
    if (from && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const off_t limit = (off_t)strtoll(from, NULL, 10);
        if (offset >= limit) {
            errno = EIO;
            return -1;
        }
        if ((off_t)size > limit - offset) size = (size_t)(limit - offset);
    }
    return real(fd, buffer, size, offset);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    return FailingPread("pread", fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
    return FailingPread("pread64", fd, buffer, size, offset);
}
