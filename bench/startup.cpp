// startup: what a text-only program costs to start and to hold in memory: a
// Nuvik program that prints one line with NOCONSOLE (no window, no console)
// against a plain C++ program printing the same, run alternately 30 times.
// Prints each one's median wall time from start to exit and its peak
// resident memory, with the ratios; aim at most 2x the time and 8 MB.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 30;

struct Run {
    double milliseconds = -1;  ///< negative when the program failed
    double peakMegabytes = 0;
};

// Runs program with NOCONSOLE=1 and its output to /dev/null, to its exit.
Run runOnce(const char* program) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> environment{const_cast<char*>("NOCONSOLE=1")};
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.push_back(*entry);
    environment.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    Run run;
    pid_t child = -1;
    const auto start = std::chrono::steady_clock::now();
    const int failure = posix_spawn(&child, program, &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0 || child <= 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    run.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::vector<double> nuvikTimes, plainTimes, nuvikPeaks, plainPeaks;
    for (int i = 0; i < kRuns; ++i) {
        const Run nuvik = runOnce(NUVIK_TEXT_PROGRAM);
        const Run plain = runOnce(PLAIN_TEXT_PROGRAM);
        if (nuvik.milliseconds < 0 || plain.milliseconds < 0) {
            std::fputs("startup: a text program failed\n", stderr);
            return 1;
        }
        nuvikTimes.push_back(nuvik.milliseconds);
        plainTimes.push_back(plain.milliseconds);
        nuvikPeaks.push_back(nuvik.peakMegabytes);
        plainPeaks.push_back(plain.peakMegabytes);
    }
    const double nuvikTime = median(nuvikTimes), plainTime = median(plainTimes);
    const double nuvikPeak = median(nuvikPeaks), plainPeak = median(plainPeaks);
    std::printf(
        "text-only start to exit, median of %d: %.2f ms in a Nuvik program (NOCONSOLE), "
        "%.2f ms in a plain one, %.2fx (aim at most 2x)\n",
        kRuns, nuvikTime, plainTime, nuvikTime / plainTime);
    std::printf(
        "peak resident memory: %.1f MB in the Nuvik program, %.1f MB in the plain one, %.2fx "
        "(aim at most 8 MB)\n",
        nuvikPeak, plainPeak, nuvikPeak / plainPeak);
    return 0;
}
