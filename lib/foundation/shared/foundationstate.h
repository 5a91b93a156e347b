// foundationstate: the foundation module's process-wide state in one place:
// termination, the error report hook, the main wrapper's outcome, the run
// settings, the program clock, the random generator and the GUI-thread host.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "errorpriv.h"

namespace nuvik {
class GuiThreadBackend;
}

namespace nuvik::foundation {

/// The run settings of the environment (runsettings.cpp), read once.
struct RunSettings {
    double pauseScale = 1;
    std::optional<int> seed;
    bool headlessAsked = false;
    std::string problem;
};

/// The time as the program sees it at a pause scale of 0 (programclock.cpp).
struct ProgramClock {
    std::mutex lock;
    double elapsed = 0;
    /// Since then, no wait was skipped.
    std::optional<std::chrono::steady_clock::time_point> lastEmptyPoll;
};

/// The process's one random generator (random.cpp).
struct RandomGenerator {
    std::mutex mutex;
    std::mt19937_64 engine;
    bool seeded = false;
};

/// A thread that offered to make the GUI's application object when another
/// first needs it (guithread-qt.cpp).
struct GuiHost {
    std::mutex mutex;
    std::condition_variable changed;
    bool wanted = false;
    bool made = false;
};

/**
 * Made on first use and never destroyed: the policy of every module's state.
 * The GUI thread (timers, flushes, sounds, image decoding, the console) may
 * still be at work while the program thread runs the process's exit
 * handlers, and objects a program makes before Main find their module's
 * state ready whatever the order of static initialisation. The shell touches
 * this state before it installs its signal handlers, which only read it.
 */
struct FoundationState {
    // Termination (termination.cpp).
    /// Set once, on the GUI thread, when the application starts to terminate.
    std::atomic<bool> appTerminating{false};
    /// Set once, by the crash handler, when the program's thread has crashed:
    /// it then stays stopped for good, holding whatever locks it held.
    std::atomic<bool> programThreadCrashed{false};
    /// What quitting does; null: end the process at once.
    std::atomic<void (*)()> terminationHook{nullptr};

    /// The report of errors nobody caught (error.cpp); null: the error's lines alone.
    std::atomic<UncaughtErrorReport> uncaughtErrorReport{nullptr};

    // The main wrapper (startup.cpp).
    /// Set when the process entry hands over to the shell: before, the
    /// program's static initialisation runs.
    std::atomic<bool> mainEntered{false};
    /// Set when Main ended by an ErrorException, which mainWrapper printed:
    /// its result 1 alone cannot tell that from Main returning 1.
    std::atomic<bool> mainEndedByError{false};
    /// Run by mainWrapper just before Main, as part of it: makes what the
    /// program asked for before main (a window at namespace scope).
    std::atomic<void (*)()> beforeMain{nullptr};

    // The run settings (runsettings.cpp).
    std::once_flag settingsRead;
    RunSettings settings;
    std::atomic<bool> headlessRun{false};

    ProgramClock clock;
    RandomGenerator random;

    // The platform's back ends loaded on first use (platformloading.cpp).
    /// What loads them, set once by the shell before any thread starts.
    void (*platformLoader)() = nullptr;
    std::once_flag platformLoading;
    std::atomic<bool> platformLoaded{false};

    /// The GUI thread's back end the shell set (guithread.cpp); null: none.
    std::atomic<GuiThreadBackend*> guiThreadBackend{nullptr};

    // The GUI thread's hand-off (qt/guithread-qt.cpp).
    /// Posting under this mutex, and taking it first in the posted call,
    /// shows ThreadSanitizer the hand-off that Qt's own locks hide.
    std::mutex handOffMutex;
    GuiHost host;
    std::atomic<bool> hosted{false};  ///< set before the program thread starts
    std::atomic<bool> hostMade{false};
    /// The command line the application object keeps for its life.
    int guiArgc = 1;
    char guiName[6] = "nuvik";
    char* guiArgv[2] = {guiName, nullptr};
    /// Set in a forked child, whose one thread is the one that forked
    /// (forkedchild.cpp); written only there.
    std::atomic<bool> forked{false};
    /// Set once the font configuration is being read ahead (qt/fontsahead-qt.cpp).
    std::atomic<bool> fontsReadAhead{false};
};

/// The foundation module's state.
FoundationState& state();

/**
 * True while a program that has the library's process entry has not entered
 * it yet: its static initialisation is running, before the shell exists.
 * Always false in programs with an entry of their own, such as the tests.
 */
bool beforeMain();

}  // namespace nuvik::foundation
