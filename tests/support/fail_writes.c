/* Loaded with LD_PRELOAD into a program under test, as when a disk fills up or a folder may
 * not be written:
 *  - TALLYSCOPE_FAIL_WRITES_AFTER=N: once the process has written N bytes into regular files,
 *    every further write into one fails with ENOSPC (a write across the limit ends there);
 *  - TALLYSCOPE_DENY_CREATE_IN=FOLDER: creating a file in FOLDER fails with EACCES. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long long g_written = 0;

static int IsRegular(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

/* The bytes of `size` that may still be written, or -1 when none may. */
static ssize_t Allowed(int fd, size_t size) {
    const char* after = getenv("TALLYSCOPE_FAIL_WRITES_AFTER");
    if (!after || !IsRegular(fd)) return (ssize_t)size;
    const long long limit = strtoll(after, NULL, 10);
    if (g_written >= limit) return -1;
    if ((long long)size > limit - g_written) size = (size_t)(limit - g_written);
    return (ssize_t)size;
}

typedef ssize_t (*WriteFunction)(int, const void*, size_t);

ssize_t write(int fd, const void* buffer, size_t size) {
    WriteFunction real = (WriteFunction)dlsym(RTLD_NEXT, "write");
    const ssize_t allowed = Allowed(fd, size);
    if (allowed < 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t done = real(fd, buffer, (size_t)allowed);
    if (done > 0 && IsRegular(fd)) g_written += done;
    return done;
}

static int MakesFile(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

/* Whether making a file at `path` (or, for O_TMPFILE, an unnamed one in the folder `path`) is
 * refused. */
static int Denied(const char* path, int flags) {
    const char* folder = getenv("TALLYSCOPE_DENY_CREATE_IN");
    if (!folder || !MakesFile(flags)) return 0;
    const size_t n = strlen(folder);
    if (strncmp(path, folder, n) != 0) return 0;
    if ((flags & O_TMPFILE) == O_TMPFILE) return path[n] == '\0' || strcmp(path + n, "/") == 0;
    return path[n] == '/' && !strchr(path + n + 1, '/');
}

typedef int (*OpenFunction)(const char*, int, ...);
typedef int (*OpenAtFunction)(int, const char*, int, ...);

#define OPEN(name)                                                     \
    int name(const char* path, int flags, ...) {                       \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const mode_t mode = MakesFile(flags) ? va_arg(args, mode_t) : 0; \
        va_end(args);                                                  \
        if (Denied(path, flags)) {                                     \
            errno = EACCES;                                            \
            return -1;                                                 \
        }                                                              \
        return ((OpenFunction)dlsym(RTLD_NEXT, #name))(path, flags, mode); \
    }
#define OPENAT(name)                                                   \
    int name(int dir, const char* path, int flags, ...) {              \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const mode_t mode = MakesFile(flags) ? va_arg(args, mode_t) : 0; \
        va_end(args);                                                  \
        if (Denied(path, flags)) {                                     \
            errno = EACCES;                                            \
            return -1;                                                 \
        }                                                              \
        return ((OpenAtFunction)dlsym(RTLD_NEXT, #name))(dir, path, flags, mode); \
    }
OPEN(open)
OPEN(open64)
OPENAT(openat)
OPENAT(openat64)
