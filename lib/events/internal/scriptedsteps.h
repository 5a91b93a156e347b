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

/// Implemented by the event queue, for the pointer's position and the held
/// keys, which a program may ask for between pauses without ever taking an
/// event: on the program's thread, makes every step and tick due by the
/// program's clock happen, in time order, as a poll of the queue does.
void takeDueSteps();

}  // namespace nuvik::scriptedinput
