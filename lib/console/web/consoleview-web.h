// consoleview-web: what the page's console view tells the web streams, and
// the view's back end, for the shell to set.
#pragma once

#include "consoleview.h"

namespace nuvik::webconsoleview {

/// True once the program has finished: the next Return ends the run.
bool programHasCompleted();

}  // namespace nuvik::webconsoleview
