// consoleviewpriv-qt: the shell's one console view, for the Qt back end and
// tests, and the view's back end, for the shell to set.
#pragma once

#include "consoleview.h"

namespace nuvik {

class ConsoleTextView;

/// Installs the console view; set once, on the GUI thread, during start-up.
void setConsoleView(ConsoleTextView* view);

/// The console view, or null when there is none (no-console mode).
ConsoleTextView* consoleView();

/// The console window on Qt: requests handed to the GUI thread's one view.
ConsoleViewBackend& qtConsoleViewBackend();

}  // namespace nuvik
