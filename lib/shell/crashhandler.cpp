// crashhandler: the fatal-signal handler, which runs on an alternate stack
// and does only async-signal-safe work, and the thread that resolves and
// writes the report outside any signal context.
#include "crashhandler.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>  // pthread_sigmask
#include <sched.h>    // sched_yield
#include <signal.h>
#include <sys/ioctl.h>  // the terminal's width
#include <sys/stat.h>
#include <ucontext.h>  // the fault's code address
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "consolepriv.h"  // writeUnflushedOutput, outputLineOpenBeforeErrors
#include "crashreport.h"
#include "errorpriv.h"      // noteStackEnds: the frame addresses, taken in the handler
#include "pictureatend.h"   // the window saved before the process ends
#include "runtimefolder.h"  // removed before the process ends
#include "shell.h"          // gAppTerminating
#include "stackframes.h"
#include "threadstart.h"

using namespace nuvik;

namespace nuvik::crashhandler {

namespace {

// When standard output and standard error are one file or pipe but not a
// terminal (a run with 2>&1), a printed line would wait in the output's
// buffer while the C library's last words on its way to abort ("free():
// double free detected") go straight to the file ahead of it. Lines then go
// out as they end, as they do on a terminal.
void keepPrintedLinesBeforeErrors() {
    struct stat output;
    struct stat error;
    if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0) return;
    if (output.st_dev != error.st_dev || output.st_ino != error.st_ino) return;
    if (isatty(STDOUT_FILENO)) return;  // already line by line
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

// The signals that end a run from outside: a time limit (timeout's SIGTERM),
// Ctrl+C, a terminal that closes.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long the handler waits for the program to finish a write: one stuck
// in a write to a full pipe must not keep the process from ending.
constexpr long kOutputLockWaitNs = 500'000'000;

long elapsedNs(const timespec& since) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - since.tv_sec) * 1'000'000'000L + (now.tv_nsec - since.tv_nsec);
}

// The thread that finishes a run ended by a signal, outside the handler:
// the program may be inside a write to standard output, so its lock is
// awaited, and kept, so that no write starts after the bytes taken out of
// the buffer; then the signal's default action ends the process.
void finishEndedRuns(int wakeFd) {
    int number = 0;
    ssize_t count;
    while ((count = ::read(wakeFd, &number, sizeof number)) < 0 && errno == EINTR) {
    }
    if (count != sizeof number) return;
    pictureatend::saveFromSignalHandler();
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (ftrylockfile(stdout) != 0 && elapsedNs(start) < kOutputLockWaitNs)
        sched_yield();
    writeUnflushedOutput(STDOUT_FILENO);
    runtimefolder::removeNow();
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(number, &defaults, nullptr);
    const sigset_t signal = [number] {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, number);
        return only;
    }();
    pthread_sigmask(SIG_UNBLOCK, &signal, nullptr);
    raise(number);
}

pid_t endedRunsProcess = 0;
int endedRunsWakeFd = -1;

// Async-signal-safe: it only hands the signal to the finishing thread. In a
// child the program forked, which has no such thread, the signal ends the
// process at once, as it would without the library.
void onEndingSignal(int number) {
    const int savedErrno = errno;
    if (getpid() == endedRunsProcess) {
        [[maybe_unused]] ssize_t ignored = ::write(endedRunsWakeFd, &number, sizeof number);
    } else {
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        sigemptyset(&defaults.sa_mask);
        sigaction(number, &defaults, nullptr);
        raise(number);  // blocked while the handler runs, so taken as it returns
    }
    errno = savedErrno;
}

sigset_t endingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int number : kEndingSignals)
        sigaddset(&signals, number);
    return signals;
}

}  // namespace

void keepOutputWhenEnded() {
    int wake[2];
    if (endedRunsWakeFd >= 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // The reading end waits; the handler's end never blocks.
    fcntl(wake[0], F_SETFL, fcntl(wake[0], F_GETFL) & ~O_NONBLOCK);
    endedRunsProcess = getpid();
    endedRunsWakeFd = wake[1];
    std::thread(finishEndedRuns, wake[0]).detach();
    struct sigaction handler {};
    handler.sa_handler = onEndingSignal;
    handler.sa_flags = SA_RESTART;
    sigemptyset(&handler.sa_mask);
    for (int number : kEndingSignals)
        sigaction(number, &handler, nullptr);
}

void leaveEndingSignalsToOtherThreads() {
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace nuvik::crashhandler

#ifdef NUVIK_SANITIZER_OWNS_SIGNALS

namespace nuvik::crashhandler {
void installCrashHandlers() {
    keepPrintedLinesBeforeErrors();
}
void programThreadStarts() {
    threadstart::markProgramThread();
}
void setProgramCrashSink(ProgramCrashSink) {}
}  // namespace nuvik::crashhandler

#else

namespace nuvik::crashhandler {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 256;
// Of a deeper stack (a stack overflow), the outermost frames noted too, so
// that the report reaches Main.
constexpr int kOutermostFrames = 32;
// Above the fault, the walk sees the handler and the kernel's signal frame.
constexpr int kHandlerFrames = 4;
// A fault this far below the lowest address of a thread's stack is an overflow.
constexpr std::uintptr_t kOverflowReach = 1024 * 1024;
// How long a crash that ends the process waits for its report to be written:
// the reporting thread could block on a lock the crashed thread held.
constexpr int kReportTimeoutMs = 15000;
// How often a crash that waits for another's report looks again.
constexpr long kRecordPollNs = 10'000'000;

// Written by the thread whose crash is reported, before it wakes the
// reporter; read by the reporter afterwards. One crash at a time holds it.
struct CrashRecord {
    int signal = 0;
    int code = 0;
    bool nearStackEnd = false;
    bool toSink = false;
    int firstFrame = 0;  // the frame where the fault happened
    int frameCount = 0;
    void* frames[kHandlerFrames + kMaxFrames];
    std::size_t framesBetween = 0;  // walked past, between frames and outermost
    int outermostCount = 0;
    void* outermost[kOutermostFrames];
};

CrashRecord record;
std::atomic<bool> recordTaken{false};
// Set once the console shows a crash of the program's: later ones of the
// program's threads are not reported, since the program has ended for the user.
std::atomic<bool> programCrashShown{false};
pid_t installingProcess = 0;
std::atomic<pid_t> reporterThread{0};
std::atomic<ProgramCrashSink> programSink{nullptr};
int terminalFd = -1;
int wakePipe[2] = {-1, -1};  // handler to reporter: a crash is recorded
int donePipe[2] = {-1, -1};  // reporter to handler: the report is written

void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

// The first line alone, from the handler, when no full report can come.
void writeCrashedLine(int signal) {
    const char* description = crashreport::signalDescription(signal);
    writeText(terminalFd, "Error: the program crashed: ");
    writeText(terminalFd, description != nullptr ? description : "a fatal signal");
    writeText(terminalFd, "\n");
}

std::uintptr_t faultCodeAddress(void* context) {
    const auto* state = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(state->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(state->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(state->uc_mcontext.pc);
#else
    (void)state;
    return 0;
#endif
}

// The handler's own frames come first; the fault's code address marks the end of them.
int faultFrameIndex(void* context) {
    const std::uintptr_t fault = faultCodeAddress(context);
    for (int i = 0; i < record.frameCount && i <= kHandlerFrames; ++i) {
        if (reinterpret_cast<std::uintptr_t>(record.frames[i]) == fault) return i;
    }
    return 0;
}

bool nearStackEnd(const void* faultAddress) {
    const auto address = reinterpret_cast<std::uintptr_t>(faultAddress);
    const std::uintptr_t lowest = threadstart::stackLowest();
    return lowest != 0 && address < lowest + 4096 && address + kOverflowReach >= lowest;
}

// The default action of the signal once the handler returns: the status of
// death by that signal, and a core dump where enabled.
void endBySignal(int signal) {
    runtimefolder::removeNow();
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(signal, &defaults, nullptr);
    raise(signal);  // blocked while the handler runs, so taken as it returns
}

[[noreturn]] void parkForever() {
    while (true)
        pause();
}

// Waits while another thread's crash is being reported: two threads that
// fault at once get one whole report, not two torn ones.
void takeRecord() {
    while (recordTaken.exchange(true, std::memory_order_acquire)) {
        const timespec interval{0, kRecordPollNs};
        nanosleep(&interval, nullptr);
    }
}

void waitForReport() {
    pollfd done{donePipe[0], POLLIN, 0};
    while (poll(&done, 1, kReportTimeoutMs) < 0 && errno == EINTR) {
    }
    if (!(done.revents & POLLIN)) writeCrashedLine(record.signal);
}

void recordCrash(int signal, const siginfo_t* info, void* context) {
    record.signal = signal;
    record.code = info->si_code;
    record.nearStackEnd = nearStackEnd(info->si_addr);
    const NotedStackEnds noted = noteStackEnds(record.frames, kHandlerFrames + kMaxFrames,
                                               record.outermost, kOutermostFrames, 0);
    record.frameCount = static_cast<int>(noted.innermost);
    record.outermostCount = static_cast<int>(noted.outermost);
    record.framesBetween = noted.between;
    record.firstFrame = faultFrameIndex(context);
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    if (getpid() != installingProcess) {
        // A child the program forked: the reporting thread is its parent's.
        endBySignal(signal);
        return;
    }
    if (gettid() == reporterThread.load()) {
        // The report itself failed: nothing more can be trusted.
        writeCrashedLine(signal);
        endBySignal(signal);
        return;
    }
    const bool programThread = threadstart::isProgramThread();
    // Before the reporter wakes: the report's way to the console must not
    // wait for a lock this thread holds.
    if (programThread) gProgramThreadCrashed = true;
    pictureatend::saveFromSignalHandler();
    takeRecord();
    if (programThread && programCrashShown) {
        recordTaken.store(false, std::memory_order_release);
        parkForever();
    }
    recordCrash(signal, info, context);
    record.toSink = programThread && programSink.load() != nullptr && !gAppTerminating;
    std::atomic_thread_fence(std::memory_order_release);
    const char wake = 1;
    writeAll(wakePipe[1], &wake, 1);
    if (record.toSink) parkForever();
    waitForReport();
    endBySignal(signal);
}

CrashReportText reportOfRecord() {
    std::vector<std::uintptr_t> innermost, outermost;
    for (int i = record.firstFrame; i < record.frameCount; ++i)
        innermost.push_back(reinterpret_cast<std::uintptr_t>(record.frames[i]));
    for (int i = 0; i < record.outermostCount; ++i)
        outermost.push_back(reinterpret_cast<std::uintptr_t>(record.outermost[i]));
    return [signal = record.signal,
            cause = crashreport::faultCause(record.signal, record.code, record.nearStackEnd),
            stack = crashreport::programFrames(stackframes::resolveEnds(
                innermost, record.framesBetween, outermost))](std::size_t columns) {
        return crashreport::crashReport(signal, cause, stack, columns);
    };
}

// The terminal's width in columns; 0 for a file or a pipe, whose lines are not cut.
std::size_t terminalColumns() {
    winsize size{};
    return ioctl(terminalFd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void reportOnTerminal(const CrashReportText& report) {
    // Without a console, what the program had written but not yet flushed
    // goes out first, as its buffer would at a normal end.
    std::string text;
    if (programSink.load() == nullptr) {
        if (outputLineOpenBeforeErrors()) text = "\n";
        writeUnflushedOutput(STDOUT_FILENO);
    }
    text += report(terminalColumns());
    writeAll(terminalFd, text.data(), text.size());
    const char done = 1;
    writeAll(donePipe[1], &done, 1);
}

// The reporting thread: one crash after another. A crash shown in the
// console frees the record for a later one elsewhere (the GUI thread's),
// which goes to the terminal and ends the process.
void reportCrashes() {
    reporterThread = gettid();
    while (true) {
        char wake;
        ssize_t count;
        while ((count = ::read(wakePipe[0], &wake, 1)) < 0 && errno == EINTR) {
        }
        if (count <= 0) return;
        std::atomic_thread_fence(std::memory_order_acquire);
        const CrashReportText report = reportOfRecord();
        if (!record.toSink) {
            reportOnTerminal(report);
            continue;
        }
        programSink.load()(report, 128 + record.signal);
        programCrashShown = true;
        recordTaken.store(false, std::memory_order_release);
    }
}

}  // namespace

void installCrashHandlers() {
    static bool installed = false;
    if (installed) return;
    if (pipe2(wakePipe, O_CLOEXEC) != 0) return;
    if (pipe2(donePipe, O_CLOEXEC) != 0) return;
    installed = true;
    installingProcess = getpid();
    keepPrintedLinesBeforeErrors();
    terminalFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    void* warmUp[1];
    // Runs the unwinder once now: the handler must not load or set up anything.
    noteStackEnds(warmUp, 1, nullptr, 0, 0);
    threadstart::prepareThisThread();
    std::thread(reportCrashes).detach();

    struct sigaction handler {};
    handler.sa_sigaction = onFatalSignal;
    handler.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&handler.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &handler, nullptr);
}

void programThreadStarts() {
    threadstart::prepareThisThread();
    threadstart::markProgramThread();
}

void setProgramCrashSink(ProgramCrashSink sink) {
    programSink = sink;
}

}  // namespace nuvik::crashhandler

#endif
