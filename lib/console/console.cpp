// console: the standard streams' pipes and hooks, and the console font file.
// Portable: the window itself is reached through consoleview.h.
#include "console.h"
#include "consolestate.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "consolehandoff.h"
#include "consolepriv.h"
#include "consoleview.h"
#include "openfile.h"      // openWithoutWaiting: a FIFO is skipped, not waited on
#include "stdiostreams.h"  // the C streams' buffers, C++ buffers over C streams

using namespace nuvik;

namespace {

// Set by the shell at start-up: it repaints the graphics window.

// A font description is a few characters; the rest of a long line is not read.
constexpr std::size_t kFontLineLimit = 256;

// The error stream writes records into fd that carry their place among the
// bytes written into the output pipe behind outputFd, for as long as the
// error descriptor errorFd is the console's error pipe.
struct HookedError {
    int fd;
    int outputFd;
    int errorFd;
    dev_t errorDevice;
    ino_t errorInode;
};

bool sameFile(int fd, dev_t device, ino_t inode) {
    struct stat info {};
    return fstat(fd, &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

ssize_t writePlainly(int fd, const char* buf, size_t n) {
    size_t written = 0;
    while (written < n) {
        ssize_t result = ::write(fd, buf + written, n - written);
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return written > 0 ? static_cast<ssize_t>(written) : -1;
        written += static_cast<size_t>(result);
    }
    return static_cast<ssize_t>(written);
}

// Bytes read past an end-of-input mark wait here for the next read.
struct HookedInput {
    int fd;
    std::string unread;
};

ssize_t orig_read_fn(int fd, char* buf, size_t n) {
    ssize_t result;
    do {
        result = ::read(fd, buf, n);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Blocks until the user sends something. Whatever is in the pipe was sent
// while a read waited, so all of it is the program's: the console itself
// drops lines sent while no read waits.
ssize_t readTypedInput(int fd, char* buf, size_t n) {
    nuvik::ReadWaiting waiting;  // before the prompt shows, so an answer to it is never dropped
    std::fflush(stdout);         // a prompt without a line end must be visible before we block
    nuvik::consoleview::bringToFront(true);
    if (auto hook = console::state().beforeReadHook.load()) hook();
    return orig_read_fn(fd, buf, n);
}

ssize_t patched_read(void* cookie, char* buf, size_t n) {
    auto& input = *static_cast<HookedInput*>(cookie);
    if (input.unread.empty()) {
        ssize_t count = readTypedInput(input.fd, buf, n);
        if (count <= 0) return count;
        input.unread.assign(buf, static_cast<size_t>(count));
    }
    return static_cast<ssize_t>(takeUntilEndOfInput(input.unread, buf, n));
}

ssize_t patched_errwrite(void* cookie, const char* buf, size_t n) {
    const auto& error = *static_cast<const HookedError*>(cookie);
    // Output written before this error is in its pipe before the error's
    // record counts it: the console shows it first.
    std::fflush(stdout);
    // A program that points its error descriptor elsewhere (dup2 to a
    // file) has its errors go there, as they would without the hook.
    if (error.errorFd >= 0 && !sameFile(error.errorFd, error.errorDevice, error.errorInode)) {
        return writePlainly(error.errorFd, buf, n);
    }
    return nuvik::writeErrorRecords(error.fd, error.outputFd, buf, n);
}

// Closing a stream closes its descriptor, as for fdopen.
int closeHookedInput(void* cookie) {
    auto* input = static_cast<HookedInput*>(cookie);
    int result = close(input->fd);
    delete input;
    return result;
}

int closeHookedError(void* cookie) {
    auto* error = static_cast<HookedError*>(cookie);
    int result = close(error->fd);
    delete error;
    return result;
}

void setCloseOnExec(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// Points C stdio and the C++ standard streams at the hooked streams.
void hookStandardStreams(int recordFd) {
    // Line-buffered like a terminal, so each finished line shows at once.
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    FILE* in = openHookedInput(STDIN_FILENO);
    FILE* err = openHookedErrorOutput(recordFd, STDOUT_FILENO, STDERR_FILENO);
    if (in == nullptr || err == nullptr) return;
    stdin = in;
    stderr = err;

    // Never destroyed: the standard streams flush through them until the very
    // end of exit. A console's end of input is one Ctrl+D: once the program
    // has cleared std::cin's state, its next read waits for the user again.
    std::streambuf* cinBuffer = stdiostreams::syncedInputBuffer(in);
    std::streambuf* cerrBuffer = stdiostreams::syncedBuffer(err);
    std::cin.rdbuf(cinBuffer);
    std::cerr.rdbuf(cerrBuffer);
    std::clog.rdbuf(cerrBuffer);
}

}  // namespace

FILE* nuvik::openHookedInput(int fd) {
    auto* input = new HookedInput{fd, {}};
    console::state().hookedInput = input;
    FILE* stream = fopencookie(input, "r", {patched_read, nullptr, nullptr, closeHookedInput});
    if (stream == nullptr) delete input;
    return stream;
}

FILE* nuvik::openHookedErrorOutput(int fd, int outputFd, int errorFd) {
    struct stat errorFile {};
    if (errorFd >= 0 && fstat(errorFd, &errorFile) != 0) errorFd = -1;
    auto* error = new HookedError{fd, outputFd, errorFd, errorFile.st_dev, errorFile.st_ino};
    console::state().hookedError = error;
    FILE* stream = fopencookie(error, "w", {nullptr, patched_errwrite, nullptr, closeHookedError});
    if (stream == nullptr) {
        delete error;
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);  // stderr is unbuffered
    return stream;
}

bool nuvik::connectConsoleToStdio() {
    // Output, raw error (descriptor 2), the error stream's records, input.
    int pipes[4][2];
    for (int made = 0; made < 4; ++made) {
        if (pipe(pipes[made]) == 0) continue;
        for (int i = 0; i < made; ++i)
            close(pipes[i][0]), close(pipes[i][1]);
        return false;
    }
    auto& [outputPipe, errorPipe, recordPipe, inputPipe] = pipes;
    // Writes after the console has gone must fail, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::fflush(stdout);
    std::fflush(stderr);
    dup2(outputPipe[1], STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    dup2(inputPipe[0], STDIN_FILENO);
    // Programs the user starts inherit 0, 1 and 2, not the spare ends.
    for (const auto& ends : pipes) {
        setCloseOnExec(ends[0]);
        setCloseOnExec(ends[1]);
    }
    console::state().pipesToClose = {inputPipe[1], outputPipe[0], errorPipe[0], recordPipe[0]};

    hookStandardStreams(recordPipe[1]);
    nuvik::consoleview::attachPipes(inputPipe[1], outputPipe[0], errorPipe[0], recordPipe[0]);
    return true;
}

std::string nuvik::takeUnflushedOutput() {
    // A thread stopped inside a write to the stream holds its lock: its
    // buffer is then half made and left alone.
    if (ftrylockfile(stdout) != 0) return "";
    std::string pending(stdiostreams::pendingOutput(stdout));
    stdiostreams::dropPendingOutput(stdout);
    funlockfile(stdout);
    return pending;
}

void nuvik::writeUnflushedOutput(int fd) {
    // As takeUnflushedOutput, without allocating: a crash's report calls it.
    if (ftrylockfile(stdout) != 0) return;
    const std::string_view pending = stdiostreams::pendingOutput(stdout);
    writePlainly(fd, pending.data(), pending.size());
    stdiostreams::dropPendingOutput(stdout);
    funlockfile(stdout);
}

bool nuvik::outputLineOpenBeforeErrors() {
    struct stat output {};
    if (fstat(STDOUT_FILENO, &output) != 0) return false;
    if (!sameFile(STDERR_FILENO, output.st_dev, output.st_ino)) return false;
    char last = '\n';
    if (ftrylockfile(stdout) != 0) return false;
    if (const std::string_view pending = stdiostreams::pendingOutput(stdout); !pending.empty()) {
        last = pending.back();
    } else if (S_ISREG(output.st_mode) && output.st_size > 0) {
        // Descriptor 1 is often write-only: the file's last byte is read
        // through a descriptor of its own.
        const int file = open("/proc/self/fd/1", O_RDONLY | O_CLOEXEC);
        if (file >= 0) {
            if (pread(file, &last, 1, output.st_size - 1) != 1) last = '\n';
            close(file);
        }
    }
    funlockfile(stdout);
    return last != '\n';
}

void nuvik::closeConsolePipes() {
    nuvik::consoleview::detachPipes();
    for (int& fd : console::state().pipesToClose) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

std::string nuvik::userHomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::optional<std::string> nuvik::readConsoleFontFile(const std::string& homeDirectory) {
    const std::string path = homeDirectory + "/.consoleFont";
    struct stat info {};
    const int fd = nuvik::openWithoutWaiting(path, &info);
    if (fd < 0) return std::nullopt;
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        std::cerr << "Warning: " << path
                  << " is not a regular file; the console keeps its font size\n";
        return std::nullopt;
    }
    char start[kFontLineLimit];
    const ssize_t count = orig_read_fn(fd, start, sizeof start);
    close(fd);
    if (count <= 0) return std::nullopt;
    const std::string text(start, static_cast<std::size_t>(count));
    return text.substr(0, text.find('\n'));
}

void nuvik::applyConsoleFontFile() {
    if (auto font = readConsoleFontFile(userHomeDirectory())) setConsoleFont(*font);
}
