// consoleviewbackend-web: the page's console view, for the shell to set.
#pragma once

#include "consoleview.h"

namespace nuvik {

/// The page's element #nuvik-console, which the page's script keeps.
ConsoleViewBackend& webConsoleViewBackend();

}  // namespace nuvik
