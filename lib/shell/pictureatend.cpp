// pictureatend: the picture a grader gets whatever the end of the run. A
// signal handler cannot save an image itself (encoding allocates and takes
// locks the interrupted thread may hold), so a thread of its own waits for
// the handler's word, saves, and answers.
#include "pictureatend.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "forkedchild.h"
#include "platformbackends.h"
#include "shellstate.h"
#include "windowatend.h"

namespace nuvik::pictureatend {

namespace {

// How long the save waits for a drawing to let the buffer go, and how long a
// signal handler waits for the save (a large window's PNG takes a fraction of that).
constexpr int kDrawingWaitMs = 1000;
constexpr int kSaveWaitMs = 5000;

// Made by prepare, before the signal handlers that read it are installed.
shell::PictureAtEndState& saveState() {
    return shell::state().pictureAtEnd;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

// The saver: its own signals go to other threads, so a handler never waits for itself.
void saveWhenAsked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    shell::PictureAtEndState& s = saveState();
    s.saverThread = gettid();
    char wake;
    ssize_t count;
    while ((count = ::read(s.wakePipe[0], &wake, 1)) < 0 && errno == EINTR) {
    }
    if (count <= 0) return;
    saveNow();
    const char done = 1;
    [[maybe_unused]] ssize_t ignored = ::write(s.donePipe[1], &done, 1);
}

}  // namespace

void prepare() {
    shell::PictureAtEndState& s = saveState();
    const char* path = std::getenv("NUVIK_SAVE_AT_EXIT");
    if (path == nullptr || *path == '\0') return;
    if (pipe2(s.wakePipe, O_CLOEXEC) != 0 || pipe2(s.donePipe, O_CLOEXEC) != 0) return;
    s.savePath = path;
    shellPlatform().loadImageWritersAhead();
    std::thread(saveWhenAsked).detach();
}

// The window and the saver are the parent's: a forked child's end, or its
// crash, saves nothing (its word would wake the parent's saver, through the
// pipe they share, mid-run).
void saveNow() {
    shell::PictureAtEndState& s = saveState();
    if (s.savePath == nullptr || inForkedChild() || s.saved.exchange(true)) return;
    const std::string problem = saveWindowAtEnd(s.savePath, kDrawingWaitMs);
    // Straight to the descriptor: the stream's lock may belong to a thread that will not return.
    if (!problem.empty()) {
        writeAll(STDERR_FILENO, std::string("Error: NUVIK_SAVE_AT_EXIT: Cannot write ") +
                                    s.savePath + " (" + problem + ")\n");
    }
}

void saveFromSignalHandler() {
    shell::PictureAtEndState& s = saveState();
    if (s.savePath == nullptr || inForkedChild() || s.saved.load() ||
        gettid() == s.saverThread.load())
        return;
    const char wake = 1;
    if (::write(s.wakePipe[1], &wake, 1) != 1) return;
    pollfd done{s.donePipe[0], POLLIN, 0};
    while (poll(&done, 1, kSaveWaitMs) < 0 && errno == EINTR) {
    }
}

}  // namespace nuvik::pictureatend
