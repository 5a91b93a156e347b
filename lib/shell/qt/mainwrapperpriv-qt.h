// mainwrapperpriv-qt: the shell's menus and About box, for the Qt back end
// and its tests.
#pragma once

class QMenuBar;

namespace nuvik {

/// The menu bar: the application menu (About, Hide, Quit) and Edit (Cut,
/// Copy, Paste, Select All), acting on the console view.
QMenuBar* createMenus();

/// Makes Ctrl+Q (Quit) and Ctrl+H (Hide) work in every window of the application.
void installApplicationShortcuts();

/// From now on a crash of the program's thread is reported in the console,
/// which stays open; Return then quits with 128 + the signal's number.
void installConsoleCrashReports();

/// The day this unit was compiled, as the About box shows it: the compiler's
/// form, month, day padded with a space, and year ("Jan  5 2027").
const char* libraryBuildDate();

}  // namespace nuvik
