// shell-web: the application shell in the browser. Main already runs on a
// pthread beside the page's event loop (the runtime's PROXY_TO_PTHREAD), so
// the shell runs it on the calling thread, with the page's console as the
// standard streams; the run's settings come from the page's URL query, which
// the page's script puts into the environment before the program starts.
// Crashes are traps of the page's WebAssembly, which the page reports.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "foundationstate.h"
#include "consolepriv.h"  // connectConsoleToStdio
#include "consoleview.h"
#include "consoleviewbackend-web.h"
#include "crashhandler.h"
#include "eventhooks.h"
#include "exceptionreport.h"
#include "graphicsbackend-web.h"
#include "guithread-web.h"
#include "gwindow.h"  // repaint() after Main returns
#include "intervaltimer-web.h"
#include "mainwrapper.h"
#include "mainwrapperpriv.h"
#include "platformbackends.h"
#include "runsettings.h"
#include "shell.h"
#include "soundbackend-web.h"
#include "stackframes.h"
#include "startup.h"
#include "startuppriv.h"
#include "threadstart.h"

using namespace nuvik;

namespace {

// The end of the run, which the page's Return after the closing line asks for.
struct Quitting {
    std::mutex lock;
    std::condition_variable asked;
    bool wanted = false;
};

Quitting& quitting() {
    static Quitting& state = *new Quitting;  // used until the process ends
    return state;
}

// Main thread, the shell's termination hook: the program sees the flag at its
// next window check and ends there; after its closing line it waits for this.
void askToQuit() {
    nuvik::foundation::state().appTerminating = true;
    {
        std::lock_guard<std::mutex> hold(quitting().lock);
        quitting().wanted = true;
    }
    quitting().asked.notify_all();
}

void waitUntilAskedToQuit() {
    std::unique_lock<std::mutex> hold(quitting().lock);
    quitting().asked.wait(hold, [] { return quitting().wanted; });
}

// A mistyped setting would make a grader's run differ from the one asked for.
void refuseUnusableSettings() {
    const std::string problem = runsettings::problem();
    if (problem.empty()) return;
    std::fputs(("Error: " + problem + "\n").c_str(), stderr);
    std::exit(1);
}

// Main under the wrapper; any other exception that leaves it is named in the
// console's error colour. Returns the run's exit status.
int runMainInConsole() {
    try {
        mainWrapper();
        if (_mainFlags & 2) repaint();
        return mainEndedByError() ? 1 : 0;
    } catch (...) {
        std::cerr << lineEndBeforeReport() + uncaughtExceptionReport() << std::flush;
        return 1;
    }
}

}  // namespace

void startupMain(int, char**) {
    nuvik::foundation::state().mainEntered = true;  // the program's static initialisation is over
    installPlatformBackends();
    refuseUnusableSettings();
    exceptionreport::installErrorReports();
    registerShellHooks();
    setTerminationHook(askToQuit);
    connectConsoleToStdio();
    const int status = runMainInConsole();
    consoleview::programCompleted("\n\n[Program finished -- Hit RETURN to exit] ");
    waitUntilAskedToQuit();
    std::exit(status);
}

namespace nuvik {

namespace {

// The page is the display and the application; its script feeds the window's
// input to the queue, and the program stays in its console element.
class WebShellPlatform final : public ShellPlatform {
  public:
    void useProjectFontsOnly() override {}
    void reportStartFailuresInOneLine() override {}
    void prepareGuiWithoutConsole() override {}
    void runConsoleApplication(int, char**, void (*)()) override {}
    void loadImageWritersAhead() override {}
    void connectWindowInput() override {}
};

}  // namespace

PlatformBackends platformBackends() {
    static auto& backend = *new WebShellPlatform;  // used until the process ends
    return {&webGuiThreadBackend(), &webGraphicsBackend(), &webConsoleViewBackend(),
            &webSoundBackend(),     &webTimerBackend(),    &backend};
}

}  // namespace nuvik
