#pragma once
// For tests of writes that meet a full disk: a child process with a file size limit.
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` (returning an int) in a child process whose files may not grow beyond
// `limitBytes`, and returns the child's exit status: body()'s result, or 100 when the child did
// not exit normally. A write past the limit fails with EFBIG instead of ending the child.
template <typename Body> int inChildWithFileLimit(rlim_t limitBytes, Body body)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}
