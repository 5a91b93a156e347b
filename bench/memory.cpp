// memory: whether memory comes back after bursts of work. Prints the resident
// memory at the start, after 100,000 replacements of a running interval timer
// (and its stop), with 1 million events queued, and once they are drained.
// The replacements should stay within 2 MB of the start, the drained queue
// near the start too.
#include "gevents.h"
#include "guithread.h"
#include "qtbench.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace {

double residentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Returns once the GUI thread has run everything handed to it before.
void waitForGuiThread() {
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    nuvik::runOnGuiThread([&] {
        std::lock_guard<std::mutex> lock(mutex);
        ran = true;
        done.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return ran; });
}

void replaceTimer(int times) {
    for (int i = 0; i < times; i++)
        startIntervalTimer(100);
    stopIntervalTimer();
    waitForGuiThread();
}

int drain() {
    GEvent e;
    int taken = 0;
    while (getNextEvent(e))
        taken++;
    return taken;
}

void measure() {
    // Once first, so that what is made on first use is in the baseline.
    replaceTimer(1000);
    for (int i = 0; i < 1000; i++)
        postEvent(GTimerEvent(TIMER_TICKED));
    drain();
    const double start = residentMegabytes();
    std::printf("resident at start:                     %7.1f MB\n", start);

    replaceTimer(100000);
    const double replaced = residentMegabytes();
    std::printf("after 100,000 timer replacements:      %7.1f MB (%+.1f MB)\n", replaced,
                replaced - start);

    for (int i = 0; i < 1000000; i++)
        postEvent(GTimerEvent(TIMER_TICKED));
    const double queued = residentMegabytes();
    std::printf("with 1,000,000 events queued:          %7.1f MB (%+.1f MB)\n", queued,
                queued - start);
    const int taken = drain();
    const double drained = residentMegabytes();
    std::printf("after draining them (%d taken):   %7.1f MB (%+.1f MB)\n", taken, drained,
                drained - start);
}

}  // namespace

int main(int argc, char** argv) {
    runBesideEventLoop(
        argc, argv, [] {}, measure);
}
