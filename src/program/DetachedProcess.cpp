#include "program/DetachedProcess.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

void Report(int pipe, int error) {
    ssize_t written;
    do {
        written = ::write(pipe, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
}

}  // namespace

int StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    // Everything the children need is made before the fork: after it, in a copy of a program
    // with several threads, only calls that are safe in a signal handler may follow.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The grandchild's exec closes this pipe; a failure writes its errno into it first.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        // The child only starts the grandchild and ends, so the grandchild has no parent to
        // wait for it and is never left a zombie of this program.
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            Report(report[1], errno);
            ::_exit(1);
        }
        if (grandchild > 0)
            ::_exit(0);
        ::setsid();
        ::execv(program.c_str(), argv.data());
        Report(report[1], errno);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}
