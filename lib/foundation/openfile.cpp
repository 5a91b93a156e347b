// openfile: openWithoutWaiting.
#include "openfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace nuvik {

// O_NONBLOCK lets a FIFO without a writer open at once. The caller owns the returned descriptor
// and must close it.
int openWithoutWaiting(const std::string& path, struct stat* info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, info) != 0) {
        // close may overwrite errno, and the caller needs the reason fstat failed.
        const int failure = errno;
        ::close(fd);
        errno = failure;
        return -1;
    }
    return fd;
}

}  // namespace nuvik
