// shellstate: the shell's process-wide state: the status quitting ends with
// and the program's own exit.
#pragma once

#include <atomic>

namespace nuvik::shell {

/// Made on first use and never destroyed, as every module's state is.
struct ShellState {
    /// The status the process ends with when the application quits.
    std::atomic<int> exitStatus{0};
    /// Where an exit the program calls stands (programexit.cpp): running at 0.
    std::atomic<int> exitState{0};
};

/// The shell's state.
ShellState& state();

}  // namespace nuvik::shell
