// shellstate: the shell's process-wide state: the status quitting ends with
// the program's own exit and the platform's steps.
#pragma once

#include <atomic>

namespace nuvik {
class ShellPlatform;
}

namespace nuvik::shell {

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
};

/// The shell's state.
ShellState& state();

}  // namespace nuvik::shell
