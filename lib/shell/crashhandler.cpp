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
#include "shell.h"          // the termination flag
#include "shellstate.h"
#include "stackframes.h"
#include "threadstart.h"

using namespace nuvik;

namespace nuvik::crashhandler {

namespace {

// Made by the installing functions before any handler can read it.
shell::CrashHandlerState& handlerState() {
    return shell::state().crashHandler;
}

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

// Async-signal-safe: it only hands the signal to the finishing thread. In a
// child the program forked, which has no such thread, the signal ends the
// process at once, as it would without the library.
void onEndingSignal(int number) {
    const int savedErrno = errno;
    const shell::CrashHandlerState& s = handlerState();
    if (getpid() == s.endedRunsProcess) {
        [[maybe_unused]] ssize_t ignored = ::write(s.endedRunsWakeFd, &number, sizeof number);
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
    shell::CrashHandlerState& s = handlerState();
    int wake[2];
    if (s.endedRunsWakeFd >= 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // The reading end waits; the handler's end never blocks.
    fcntl(wake[0], F_SETFL, fcntl(wake[0], F_GETFL) & ~O_NONBLOCK);
    s.endedRunsProcess = getpid();
    s.endedRunsWakeFd = wake[1];
    std::thread(finishEndedRuns, wake[0]).detach();
    // The state the handler reads exists from here on: it never makes it.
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
using shell::CrashRecord;
constexpr int kMaxFrames = CrashRecord::kMaxFrames;
constexpr int kOutermostFrames = CrashRecord::kOutermostFrames;
constexpr int kHandlerFrames = CrashRecord::kHandlerFrames;
// A fault this far below the lowest address of a thread's stack is an overflow.
constexpr std::uintptr_t kOverflowReach = 1024 * 1024;
// How long a crash that ends the process waits for its report to be written:
// the reporting thread could block on a lock the crashed thread held.
constexpr int kReportTimeoutMs = 15000;
// How often a crash that waits for another's report looks again.
constexpr long kRecordPollNs = 10'000'000;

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
    const int terminal = handlerState().terminalFd;
    const char* description = crashreport::signalDescription(signal);
    writeText(terminal, "Error: the program crashed: ");
    writeText(terminal, description != nullptr ? description : "a fatal signal");
    writeText(terminal, "\n");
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
    const CrashRecord& record = handlerState().record;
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
    shell::CrashHandlerState& s = handlerState();
    while (s.recordTaken.exchange(true, std::memory_order_acquire)) {
        const timespec interval{0, kRecordPollNs};
        nanosleep(&interval, nullptr);
    }
}

void waitForReport() {
    shell::CrashHandlerState& s = handlerState();
    pollfd done{s.donePipe[0], POLLIN, 0};
    while (poll(&done, 1, kReportTimeoutMs) < 0 && errno == EINTR) {
    }
    if (!(done.revents & POLLIN)) writeCrashedLine(s.record.signal);
}

void recordCrash(int signal, const siginfo_t* info, void* context) {
    CrashRecord& record = handlerState().record;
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
    shell::CrashHandlerState& s = handlerState();
    if (getpid() != s.installingProcess) {
        // A child the program forked: the reporting thread is its parent's.
        endBySignal(signal);
        return;
    }
    if (gettid() == s.reporterThread.load()) {
        // The report itself failed: nothing more can be trusted.
        writeCrashedLine(signal);
        endBySignal(signal);
        return;
    }
    const bool programThread = threadstart::isProgramThread();
    // Before the reporter wakes: the report's way to the console must not
    // wait for a lock this thread holds.
    if (programThread) nuvik::foundation::state().programThreadCrashed = true;
    pictureatend::saveFromSignalHandler();
    takeRecord();
    if (programThread && s.programCrashShown) {
        s.recordTaken.store(false, std::memory_order_release);
        parkForever();
    }
    recordCrash(signal, info, context);
    s.record.toSink = programThread && s.programSink.load() != nullptr &&
                      !nuvik::foundation::state().appTerminating;
    std::atomic_thread_fence(std::memory_order_release);
    const char wake = 1;
    writeAll(s.wakePipe[1], &wake, 1);
    if (s.record.toSink) parkForever();
    waitForReport();
    endBySignal(signal);
}

CrashReportText reportOfRecord() {
    const CrashRecord& record = handlerState().record;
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
    return ioctl(handlerState().terminalFd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void reportOnTerminal(const CrashReportText& report) {
    shell::CrashHandlerState& s = handlerState();
    // Without a console, what the program had written but not yet flushed
    // goes out first, as its buffer would at a normal end.
    std::string text;
    if (s.programSink.load() == nullptr) {
        if (outputLineOpenBeforeErrors()) text = "\n";
        writeUnflushedOutput(STDOUT_FILENO);
    }
    text += report(terminalColumns());
    writeAll(s.terminalFd, text.data(), text.size());
    const char done = 1;
    writeAll(s.donePipe[1], &done, 1);
}

// The reporting thread: one crash after another. A crash shown in the
// console frees the record for a later one elsewhere (the GUI thread's),
// which goes to the terminal and ends the process.
void reportCrashes() {
    shell::CrashHandlerState& s = handlerState();
    s.reporterThread = gettid();
    while (true) {
        char wake;
        ssize_t count;
        while ((count = ::read(s.wakePipe[0], &wake, 1)) < 0 && errno == EINTR) {
        }
        if (count <= 0) return;
        std::atomic_thread_fence(std::memory_order_acquire);
        const CrashReportText report = reportOfRecord();
        if (!s.record.toSink) {
            reportOnTerminal(report);
            continue;
        }
        s.programSink.load()(report, 128 + s.record.signal);
        s.programCrashShown = true;
        s.recordTaken.store(false, std::memory_order_release);
    }
}

}  // namespace

void installCrashHandlers() {
    shell::CrashHandlerState& s = handlerState();
    if (s.installed) return;
    if (pipe2(s.wakePipe, O_CLOEXEC) != 0) return;
    if (pipe2(s.donePipe, O_CLOEXEC) != 0) return;
    s.installed = true;
    s.installingProcess = getpid();
    keepPrintedLinesBeforeErrors();
    s.terminalFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    void* warmUp[1];
    // Runs the unwinder once now: the handler must not load or set up anything.
    noteStackEnds(warmUp, 1, nullptr, 0, 0);
    threadstart::prepareThisThread();
    std::thread(reportCrashes).detach();
    // The state the handler reads exists from here on: it never makes it.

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
    shell::CrashHandlerState& s = handlerState();
    s.programSink = sink;
}

}  // namespace nuvik::crashhandler

#endif
