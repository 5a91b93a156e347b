// scriptedinput: the input a headless run is given by its script
// (NUVIK_INPUT), delivered through the event queue and standard input as the
// program's clock reaches each step.
#pragma once

#include <optional>
#include <string>

namespace nuvik::scriptedinput {

/// Before the program starts: reads the script at `path`; the problem with
/// it ("clicks.txt:3: ..."), or empty once it is loaded.
std::string load(const std::string& path);

/// True once a script is loaded, until the program has taken all of it.
bool running();

/// True while a mouse or key step of the script is still to come.
bool eventsAhead();

/// Program thread, at a read of standard input: the script's next typed
/// line with its line end, once the program's clock has reached it (the
/// steps due before it have happened by then); nothing when the script
/// types no further line.
std::optional<std::string> nextTypedLine();

}  // namespace nuvik::scriptedinput
