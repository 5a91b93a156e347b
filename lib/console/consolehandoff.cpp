// consolehandoff: the program thread's reads and error writes meet the
// console's GUI thread here: a count of waiting reads, and a signal each time
// the console has taken text from a pipe.
#include "consolehandoff.h"

#include <sys/ioctl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "guithread.h"

namespace nuvik {

namespace {

constexpr auto kLongestWait = std::chrono::milliseconds(100);

std::atomic<int> waitingReads{0};

// Counts the console's reads; a waiter sleeps until the count moves and then
// looks at the pipe again, so a read between its look and its sleep is not missed.
std::mutex takenMutex;
std::condition_variable takenChanged;
std::uint64_t takenCount = 0;

bool isPipe(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// Linux answers for either end of a pipe.
int bytesInPipe(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

}  // namespace

ReadWaiting::ReadWaiting() {
    waitingReads.fetch_add(1);
}

ReadWaiting::~ReadWaiting() {
    waitingReads.fetch_sub(1);
}

bool programIsReading() {
    return waitingReads.load() > 0;
}

void consoleTookText() {
    {
        std::lock_guard<std::mutex> lock(takenMutex);
        ++takenCount;
    }
    takenChanged.notify_all();
}

void waitUntilConsoleTook(int fd) {
    if (isGuiThread() || !isPipe(fd)) return;
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    std::unique_lock<std::mutex> lock(takenMutex);
    while (bytesInPipe(fd) > 0) {
        const std::uint64_t seen = takenCount;
        if (!takenChanged.wait_until(lock, deadline, [&] { return takenCount != seen; })) return;
    }
}

void showPendingOutput(int outputFd) {
    std::fflush(stdout);
    waitUntilConsoleTook(outputFd);
}

}  // namespace nuvik
