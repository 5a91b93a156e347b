// platformbackends: the shell fills every module's seam from its platform's
// table, until then each module's null back end standing in, and joins the
// graphics window to the event queue.
#include "platformbackends.h"

#include <cstdio>
#include <cstdlib>

#include "consoleview.h"
#include "graphicsseam.h"
#include "guithread.h"
#include "eventhooks.h"
#include "gwindow.h"  // repaint
#include "shell.h"
#include "shellstate.h"
#include "soundseam.h"
#include "timerbackend.h"

namespace nuvik {

namespace {

// No display, no application object, no event loop.
class NullShellPlatform final : public ShellPlatform {
  public:
    void useProjectFontsOnly() override {}
    void reportStartFailuresInOneLine() override {}
    void prepareGuiWithoutConsole() override {}
    [[noreturn]] void runConsoleApplication(int, char**, void (*)()) override {
        std::fputs(
            "Error: there is no console window without a window system; set NOCONSOLE=1 to run "
            "in this terminal\n",
            stderr);
        std::exit(1);
    }
    void loadImageWritersAhead() override {}
    void connectWindowInput() override {}
};

ShellPlatform& nullShellPlatform() {
    static auto& backend = *new NullShellPlatform;  // used until the process ends
    return backend;
}

GWindow* theCurrentWindow() {
    return currentWindow;
}

}  // namespace

void installPlatformBackends() {
    installBackends(platformBackends());
}

void installBackends(const PlatformBackends& backends) {
    setGuiThreadBackend(backends.guiThread);
    setGraphicsBackend(backends.graphics);
    setConsoleViewBackend(backends.consoleView);
    setSoundBackend(backends.sound);
    setTimerBackend(backends.timers);
    shell::state().platform.store(backends.shell, std::memory_order_release);
}

ShellPlatform& shellPlatform() {
    ShellPlatform* platform = shell::state().platform.load(std::memory_order_acquire);
    return platform != nullptr ? *platform : nullShellPlatform();
}

void connectWindowToEvents() {
    setEventWindowHooks(theCurrentWindow, repaint);
    shellPlatform().connectWindowInput();
}

}  // namespace nuvik
