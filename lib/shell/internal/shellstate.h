// shellstate: the shell's process-wide state: the status quitting ends with,
// the program's own exit, the platform's steps, and what the failure path
// keeps (the crash and ending-signal handlers, the exception reports, the
// picture saved at the end, the private runtime folder, the threads' pool of
// signal stacks).
#pragma once

#include <pthread.h>
#include <sys/types.h>  // pid_t

#include <atomic>
#include <climits>  // PATH_MAX
#include <cstddef>
#include <exception>  // std::terminate_handler
#include <mutex>

#include "crashhandler.h"     // ProgramCrashSink
#include "exceptionreport.h"  // ProgramEnding

namespace nuvik {
class ShellPlatform;
}

namespace nuvik::shell {

/// What the fatal-signal handler notes of a crash: written by the crashed
/// thread before it wakes the reporter, read by the reporter afterwards. One
/// crash at a time holds it.
struct CrashRecord {
    static constexpr int kMaxFrames = 256;
    /// Of a deeper stack (a stack overflow), the outermost frames noted too,
    /// so that the report reaches Main.
    static constexpr int kOutermostFrames = 32;
    /// Above the fault, the walk sees the handler and the kernel's signal frame.
    static constexpr int kHandlerFrames = 4;

    int signal = 0;
    int code = 0;
    bool nearStackEnd = false;
    bool toSink = false;
    int firstFrame = 0;  ///< the frame where the fault happened
    int frameCount = 0;
    void* frames[kHandlerFrames + kMaxFrames] = {};
    std::size_t framesBetween = 0;  ///< walked past, between frames and outermost
    int outermostCount = 0;
    void* outermost[kOutermostFrames] = {};
};

/// The crash handler's part (crashhandler.cpp). Its signal handlers read it:
/// it is made when they are installed, in normal context, never in a handler.
struct CrashHandlerState {
    bool installed = false;
    CrashRecord record;
    std::atomic<bool> recordTaken{false};
    /// Set once the console shows a crash of the program's: later ones of the
    /// program's threads are not reported, since the program has ended for the user.
    std::atomic<bool> programCrashShown{false};
    pid_t installingProcess = 0;
    std::atomic<pid_t> reporterThread{0};
    std::atomic<crashhandler::ProgramCrashSink> programSink{nullptr};
    int terminalFd = -1;
    int wakePipe[2] = {-1, -1};  ///< handler to reporter: a crash is recorded
    int donePipe[2] = {-1, -1};  ///< reporter to handler: the report is written
    /// The ending signals' handler hands the signal to the finishing thread
    /// of this process through this descriptor.
    pid_t endedRunsProcess = 0;
    int endedRunsWakeFd = -1;
};

/// The exception reports' part (exceptionreport.cpp), read by the terminate handler.
struct ExceptionReportState {
    std::atomic<std::size_t> reportColumns{0};
    /// Threads that fail together report one after the other.
    std::mutex terminateReportLock;
    /// The terminate handler installed before the library's.
    std::terminate_handler terminateBefore = nullptr;
    /// How the program ends after an exception left Main; null: with status 1.
    std::atomic<exceptionreport::ProgramEnding> endAfterUncaughtException{nullptr};
};

/// The picture saved at the end's part (pictureatend.cpp).
struct PictureAtEndState {
    const char* savePath = nullptr;  ///< set once, before any thread starts
    std::atomic<bool> saved{false};
    std::atomic<pid_t> saverThread{0};
    int wakePipe[2] = {-1, -1};  ///< handler to saver: save now
    int donePipe[2] = {-1, -1};  ///< saver to handler: saved
};

/// The private runtime folder's part (runtimefolder.cpp).
struct RuntimeFolderState {
    static constexpr std::size_t kFolders = 3;
    /// The folder made, and the empty folders D-Bus makes in it, deepest
    /// first: kept whole for the signal handler, which can neither allocate
    /// nor walk it.
    char madeFolders[kFolders][PATH_MAX] = {};
};

/// The threads' start's part (threadstart.cpp): the stacks that ended
/// threads left, for the threads that start next, and the C library's own
/// pthread_create.
struct ThreadStartState {
    /// At most this many stacks wait, mapped, at 128 KiB of address space each.
    static constexpr std::size_t kPooledStacks = 64;
    using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

    std::mutex poolLock;
    std::once_flag poolLockForkSafe;
    void* pooledStacks[kPooledStacks] = {};
    std::size_t pooledCount = 0;
    std::atomic<CreateThread> libcCreate{nullptr};
};

/// Made on first use and never destroyed, as every module's state is.
struct ShellState {
    /// The platform's steps the shell set (platformbackends.cpp); null: none.
    std::atomic<ShellPlatform*> platform{nullptr};
    /// Asked for before the platform module was loaded, done once it is
    /// (platformloader.cpp).
    std::atomic<bool> projectFontsOnly{false};
    std::atomic<bool> startFailuresInOneLine{false};
    std::atomic<bool> windowInputWanted{false};
    /// The status the process ends with when the application quits.
    std::atomic<int> exitStatus{0};
    /// Where an exit the program calls stands (programexit.cpp): running at 0.
    std::atomic<int> exitState{0};

    CrashHandlerState crashHandler;
    ExceptionReportState exceptionReport;
    PictureAtEndState pictureAtEnd;
    RuntimeFolderState runtimeFolder;
    ThreadStartState threadStart;
};

/// The shell's state. Made on the first call, which must not be in a signal
/// handler: the units whose handlers read it call it as they install them.
/// Inline, so that the failure path's units link without the shell's
/// start-up: the pthread_create stand-in comes into every program that
/// starts a thread.
inline ShellState& state() {
    static ShellState& s = *new ShellState;
    return s;
}

}  // namespace nuvik::shell
