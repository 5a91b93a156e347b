// console: the standard streams' pipes and hooks, and the console font file.
// Portable: the window itself is reached through consoleview.h.
#include "console.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <ext/stdio_sync_filebuf.h>  // std::cin and std::cerr on the hooked C streams
#include <stdio_ext.h>               // __fpurge
#include <fstream>
#include <iostream>

#include "consolepriv.h"
#include "consoleview.h"

namespace {

// Set by the shell at start-up: it repaints the graphics window.
std::atomic<void (*)()> beforeReadHook{nullptr};

constexpr int kDiscardLimit = 1024;
constexpr useconds_t kErrorWritePause = 100000;

// A hooked stream's cookie is its descriptor itself: nothing to allocate or free.
void* cookieFor(int fd) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd));
}

int descriptorOf(void* cookie) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
}

ssize_t orig_read_fn(int fd, char* buf, size_t n) {
    ssize_t result;
    do {
        result = ::read(fd, buf, n);
    } while (result < 0 && errno == EINTR);
    return result;
}

ssize_t orig_errwrite_fn(int fd, const char* buf, size_t n) {
    size_t written = 0;
    while (written < n) {
        ssize_t result = ::write(fd, buf + written, n - written);
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return written > 0 ? static_cast<ssize_t>(written) : -1;
        written += static_cast<size_t>(result);
    }
    return static_cast<ssize_t>(written);
}

// Input typed before the program asked for it is not meant for this read.
void discardWaitingInput(int fd) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return;
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    char scratch[kDiscardLimit];
    orig_read_fn(fd, scratch, sizeof scratch);
    fcntl(fd, F_SETFL, flags);
}

ssize_t patched_read(void* cookie, char* buf, size_t n) {
    const int fd = descriptorOf(cookie);
    std::fflush(stdout);  // a prompt without a line end must be visible before we block
    discardWaitingInput(fd);
    nuvik::consoleview::bringToFront(true);
    if (auto hook = beforeReadHook.load()) hook();
    return orig_read_fn(fd, buf, n);
}

ssize_t patched_errwrite(void* cookie, const char* buf, size_t n) {
    const int fd = descriptorOf(cookie);
    // The pauses let output written just before reach the console first.
    usleep(kErrorWritePause);
    ssize_t result = orig_errwrite_fn(fd, buf, n);
    usleep(kErrorWritePause);
    return result;
}

// Closing the stream closes its descriptor, as for fdopen.
int closeHookedStream(void* cookie) {
    return close(descriptorOf(cookie));
}

void setCloseOnExec(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// Points C stdio and the C++ standard streams at the hooked streams.
void hookStandardStreams() {
    // Line-buffered like a terminal, so each finished line shows at once.
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    FILE* in = openHookedInput(STDIN_FILENO);
    FILE* err = openHookedErrorOutput(STDERR_FILENO);
    if (in == nullptr || err == nullptr) return;
    stdin = in;
    stderr = err;

    // Never destroyed: the standard streams flush through them until the very end of exit.
    auto* cinBuffer = new __gnu_cxx::stdio_sync_filebuf<char>(in);
    auto* cerrBuffer = new __gnu_cxx::stdio_sync_filebuf<char>(err);
    std::cin.rdbuf(cinBuffer);
    std::cerr.rdbuf(cerrBuffer);
    std::clog.rdbuf(cerrBuffer);
}

}  // namespace

std::array<int, 3> gPipesToClose{-1, -1, -1};

void setBeforeReadHook(void (*hook)()) {
    beforeReadHook = hook;
}

FILE* openHookedInput(int fd) {
    return fopencookie(cookieFor(fd), "r", {patched_read, nullptr, nullptr, closeHookedStream});
}

FILE* openHookedErrorOutput(int fd) {
    FILE* stream =
        fopencookie(cookieFor(fd), "w", {nullptr, patched_errwrite, nullptr, closeHookedStream});
    if (stream == nullptr) return nullptr;
    std::setvbuf(stream, nullptr, _IONBF, 0);  // stderr is unbuffered
    return stream;
}

bool ConnectConsoleToStdio() {
    int outputPipe[2], errorPipe[2], inputPipe[2];
    if (pipe(outputPipe) != 0) return false;
    if (pipe(errorPipe) != 0) {
        close(outputPipe[0]), close(outputPipe[1]);
        return false;
    }
    if (pipe(inputPipe) != 0) {
        close(outputPipe[0]), close(outputPipe[1]), close(errorPipe[0]), close(errorPipe[1]);
        return false;
    }
    // Writes after the console has gone must fail, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::fflush(stdout);
    std::fflush(stderr);
    dup2(outputPipe[1], STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    dup2(inputPipe[0], STDIN_FILENO);
    // Programs the user starts inherit 0, 1 and 2, not the spare ends.
    for (int fd :
         {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1], inputPipe[0], inputPipe[1]}) {
        setCloseOnExec(fd);
    }
    gPipesToClose = {inputPipe[1], outputPipe[0], errorPipe[0]};

    hookStandardStreams();
    nuvik::consoleview::attachPipes(inputPipe[1], outputPipe[0], errorPipe[0]);
    return true;
}

std::string takeUnflushedOutput() {
    // A thread stopped inside a write to the stream holds its lock: its
    // buffer is then half made and left alone.
    if (ftrylockfile(stdout) != 0) return "";
    // glibc's own buffer pointers: the bytes written into it, not yet out.
    std::string pending(stdout->_IO_write_base, stdout->_IO_write_ptr);
    __fpurge(stdout);
    funlockfile(stdout);
    return pending;
}

void closeConsolePipes() {
    nuvik::consoleview::detachPipes();
    for (int& fd : gPipesToClose) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

std::string userHomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::optional<std::string> readConsoleFontFile(const std::string& homeDirectory) {
    std::ifstream file(homeDirectory + "/.consoleFont");
    std::string firstLine;
    if (!file || !std::getline(file, firstLine)) return std::nullopt;
    return firstLine;
}

void applyConsoleFontFile() {
    if (auto font = readConsoleFontFile(userHomeDirectory())) setConsoleFont(*font);
}
