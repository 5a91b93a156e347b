// consolestate: the console module's process-wide state in one place: the
// pipes and the read hook, the ordered output's counts, the settings, the view.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace nuvik {

class ConsoleTextView;
class ConsoleViewBackend;

namespace console {

/// Made on first use and never destroyed, as every module's state is: the
/// GUI thread reads the pipes and shows the view while the program thread
/// runs the process's exit, and the standard streams write through the
/// hooks until its very end.
struct ConsoleState {
    /// The console window's back end the shell set (consoleview.cpp); null: none.
    std::atomic<ConsoleViewBackend*> viewBackend{nullptr};

    // The pipes (console.cpp).
    /// The shell's ends of the console pipes, closed when the process ends.
    std::array<int, 4> pipesToClose{-1, -1, -1, -1};
    /// Run before a read blocks: the shell's repaint of the graphics window.
    std::atomic<void (*)()> beforeReadHook{nullptr};
    /// The cookies of the streams that stdin and stderr become, which are
    /// never closed: held here too, so that leak checks at exit see them in use.
    void* hookedInput = nullptr;
    void* hookedError = nullptr;
    /// The cookie of a scripted run's standard input (scriptedstdin.cpp).
    void* scriptedInput = nullptr;

    // The ordered output (consolehandoff.cpp).
    std::atomic<int> waitingReads{0};
    /// Bytes the console has taken from the output pipe. Taking bytes and
    /// counting them is one step under the lock, so that the count plus what
    /// the pipe still holds is always every byte written into it.
    std::mutex outputCountLock;
    std::uint64_t outputTaken = 0;
    /// Keeps one thread's records together and in the order of their counts.
    std::mutex recordWriteLock;

    // The settings (consolesettings.cpp): written by the program thread or
    // the shell, read when applied; the last writer wins.
    std::atomic<int> pointSize{18};
    std::atomic<int> pixelWidth{600};
    std::atomic<int> pixelHeight{300};

    /// The view (qt/consoleview-qt.cpp): set once on the GUI thread before
    /// the program thread starts; read by both.
    std::atomic<ConsoleTextView*> view{nullptr};
};

/// The console module's state.
ConsoleState& state();

}  // namespace console

}  // namespace nuvik
