// consoleviewpriv-qt: the shell's one console view, for the Qt back end and tests.
#pragma once

namespace nuvik {

class ConsoleTextView;

/// Installs the console view; set once, on the GUI thread, during start-up.
void setConsoleView(ConsoleTextView* view);

/// The console view, or null when there is none (no-console mode).
ConsoleTextView* consoleView();

}  // namespace nuvik
