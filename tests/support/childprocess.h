// childprocess: signalling and waiting for a child process by its pid, never
// for a pid below 1. kill(-1, ...) signals every process the caller may signal
// (as root, every process on the machine), kill(0, ...) the caller's whole
// group, and waitpid(-1, ...) any child: a pid left at -1 or 0 by a failed
// spawn must reach neither.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

namespace childprocess {

/// kill(pid, signal) for a pid of 1 or more; otherwise -1 with errno EINVAL, and no signal.
inline int signalChild(pid_t pid, int signal) {
    if (pid < 1) {
        errno = EINVAL;
        return -1;
    }
    return kill(pid, signal);
}

/// waitpid(pid, status, options) for a pid of 1 or more; otherwise -1 with errno EINVAL.
inline pid_t waitForChild(pid_t pid, int* status, int options) {
    if (pid < 1) {
        errno = EINVAL;
        return -1;
    }
    pid_t result;
    do {
        result = waitpid(pid, status, options);
    } while (result == -1 && errno == EINTR);
    return result;
}

}  // namespace childprocess
