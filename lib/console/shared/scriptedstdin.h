// scriptedstdin: standard input fed first by a headless run's script.
#pragma once

#include <optional>
#include <string>

namespace nuvik {

/**
 * Before the program starts, without a console: points stdin and std::cin
 * at a stream that takes each read's bytes from `nextLine` (called on the
 * reading thread, when the bytes taken before are used up) while it gives
 * lines, and from descriptor 0 once it gives none.
 */
void readStandardInputFrom(std::optional<std::string> (*nextLine)());

}  // namespace nuvik
