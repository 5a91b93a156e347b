// consoleview-web: what the page's console view tells the web streams.
#pragma once

namespace nuvik::consoleview {

/// True once the program has finished: the next Return ends the run.
bool programHasCompleted();

}  // namespace nuvik::consoleview
