// crashhandler: the fatal-signal handler, which runs on an alternate stack
// and does only async-signal-safe work, and the thread that resolves and
// writes the report outside any signal context.
#include "crashhandler.h"

#include <execinfo.h>  // backtrace: the frame addresses, taken in the handler
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <ucontext.h>  // the fault's code address
#include <unistd.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "consolepriv.h"  // takeUnflushedOutput
#include "crashreport.h"
#include "shell.h"  // gAppTerminating
#include "stackframes.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUVIK_SANITIZER_OWNS_SIGNALS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NUVIK_SANITIZER_OWNS_SIGNALS 1
#endif
#endif

#ifdef NUVIK_SANITIZER_OWNS_SIGNALS

namespace nuvik::crashhandler {
void installCrashHandlers() {}
void programThreadStarts() {}
void setProgramCrashSink(ProgramCrashSink) {}
}  // namespace nuvik::crashhandler

#else

namespace nuvik::crashhandler {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 256;
// Above the fault, backtrace sees the handler and the kernel's signal frame.
constexpr int kHandlerFrames = 4;
constexpr std::size_t kAlternateStackSize = 128 * 1024;
// A fault this far below the lowest address of a thread's stack is an overflow.
constexpr std::uintptr_t kOverflowReach = 1024 * 1024;
// How long a crash that ends the process waits for its report to be written:
// the reporting thread could block on a lock the crashed thread held.
constexpr int kReportTimeoutMs = 15000;

// Written by the first thread that crashes, before it wakes the reporter;
// read by the reporter afterwards.
struct CrashRecord {
    int signal = 0;
    int code = 0;
    bool nearStackEnd = false;
    bool toSink = false;
    int firstFrame = 0;  // the frame where the fault happened
    int frameCount = 0;
    void* frames[kHandlerFrames + kMaxFrames];
};

CrashRecord record;
std::atomic<bool> crashing{false};
pid_t installingProcess = 0;
std::atomic<pid_t> programThread{0};
std::atomic<ProgramCrashSink> programSink{nullptr};
int terminalFd = -1;
int wakePipe[2] = {-1, -1};  // handler to reporter: a crash is recorded
int donePipe[2] = {-1, -1};  // reporter to handler: the report is written
// The lowest address of the thread's stack, for telling an overflow.
thread_local std::uintptr_t stackLowest = 0;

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
    return stackLowest != 0 && address < stackLowest + 4096 &&
           address + kOverflowReach >= stackLowest;
}

// The default action of the signal once the handler returns: the status of
// death by that signal, and a core dump where enabled.
void endBySignal(int signal) {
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

void waitForReport() {
    pollfd done{donePipe[0], POLLIN, 0};
    while (poll(&done, 1, kReportTimeoutMs) < 0 && errno == EINTR) {
    }
    if (!(done.revents & POLLIN)) writeCrashedLine(record.signal);
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    if (getpid() != installingProcess) {
        // A child the program forked: the reporting thread is its parent's.
        endBySignal(signal);
        return;
    }
    if (crashing.exchange(true)) {
        // A crash while another is reported: nothing more can be trusted.
        writeCrashedLine(signal);
        endBySignal(signal);
        return;
    }
    record.signal = signal;
    record.code = info->si_code;
    record.nearStackEnd = nearStackEnd(info->si_addr);
    record.frameCount = backtrace(record.frames, kHandlerFrames + kMaxFrames);
    record.firstFrame = faultFrameIndex(context);
    const bool onProgramThread = gettid() == programThread.load();
    // Before the reporter wakes: the report's way to the console must not
    // wait for a lock this thread holds.
    if (onProgramThread) gProgramThreadCrashed = true;
    record.toSink = onProgramThread && programSink.load() != nullptr && !gAppTerminating;
    std::atomic_thread_fence(std::memory_order_release);
    const char wake = 1;
    writeAll(wakePipe[1], &wake, 1);
    if (record.toSink) parkForever();
    waitForReport();
    endBySignal(signal);
}

std::string reportOfRecord() {
    std::vector<std::uintptr_t> addresses;
    for (int i = record.firstFrame; i < record.frameCount; ++i) {
        addresses.push_back(reinterpret_cast<std::uintptr_t>(record.frames[i]));
    }
    const bool truncated = record.frameCount == kHandlerFrames + kMaxFrames;
    return crashreport::crashReport(
        record.signal, crashreport::faultCause(record.signal, record.code, record.nearStackEnd),
        crashreport::programFrames(stackframes::resolve(addresses)), truncated);
}

// The reporting thread: waits for the one crash a process can have.
void reportCrash() {
    char wake;
    while (::read(wakePipe[0], &wake, 1) < 0 && errno == EINTR) {
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::string report = reportOfRecord();
    if (record.toSink) {
        programSink.load()(report, 128 + record.signal);
        return;
    }
    // Without a console, what the program had written but not yet flushed
    // goes out first, as its buffer would at a normal end.
    if (programSink.load() == nullptr) {
        const std::string unflushed = takeUnflushedOutput();
        writeAll(STDOUT_FILENO, unflushed.data(), unflushed.size());
    }
    writeAll(terminalFd, report.data(), report.size());
    const char done = 1;
    writeAll(donePipe[1], &done, 1);
}

void giveThreadAlternateStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t alternate{};
    alternate.ss_size = kAlternateStackSize;
    alternate.ss_sp =
        new char[kAlternateStackSize];  // kept while the thread lives, that is to the end
    sigaltstack(&alternate, nullptr);

    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* lowest = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &lowest, &size) == 0) {
        stackLowest = reinterpret_cast<std::uintptr_t>(lowest);
    }
    pthread_attr_destroy(&attributes);
}

}  // namespace

void installCrashHandlers() {
    static bool installed = false;
    if (installed) return;
    if (pipe2(wakePipe, O_CLOEXEC) != 0) return;
    if (pipe2(donePipe, O_CLOEXEC) != 0) return;
    installed = true;
    installingProcess = getpid();
    terminalFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    void* warmUp[1];
    backtrace(warmUp, 1);  // loads the unwinder now: the handler must not load a library
    giveThreadAlternateStack();
    std::thread(reportCrash).detach();

    struct sigaction handler {};
    handler.sa_sigaction = onFatalSignal;
    handler.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&handler.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &handler, nullptr);
}

void programThreadStarts() {
    giveThreadAlternateStack();
    programThread = gettid();
}

void setProgramCrashSink(ProgramCrashSink sink) {
    programSink = sink;
}

}  // namespace nuvik::crashhandler

#endif
