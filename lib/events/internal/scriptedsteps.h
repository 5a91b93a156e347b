// scriptedsteps: the script's steps as the event queue takes them when the
// program's clock reaches them.
#pragma once

#include <optional>

namespace nuvik::scriptedinput {

/// When the next step is due, on the program's clock; nothing once all are taken.
std::optional<double> nextStepTime();

/// Makes the next step happen: posts its events through the input handlers
/// (so clicks, held keys and the pointer's position follow as for real
/// input) or queues its line for standard input.
void takeNextStep();

/// Implemented by the event queue, for a read of standard input: moves the
/// program's clock on to the next step when it lies ahead, and makes every
/// step and timer tick due by then happen, in time order.
void advanceToNextScriptedStep();

}  // namespace nuvik::scriptedinput
