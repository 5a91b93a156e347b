// mainwrapper: the application shell's portable logic: the two modes, the
// program thread, the working directory and the console font file.
#include "mainwrapper.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "consolepriv.h"  // closeConsolePipes
#include "consoleview.h"
#include "crashhandler.h"
#include "exceptionreport.h"
#include "forkedchild.h"
#include "guithread.h"
#include "gwindow.h"  // repaint() after Main returns
#include "mainwrapperpriv.h"
#include "pictureatend.h"
#include "platformbackends.h"
#include "platformchoice.h"
#include "programexit.h"
#include "runsettings.h"
#include "runtimefolder.h"
#include "scriptedinput.h"
#include "scriptedstdin.h"
#include "shell.h"
#include "startup.h"
#include "startuppriv.h"

using namespace nuvik;

namespace {

void no_op(int) {}

// A program may end the process itself with exit(). The GUI thread must stop
// before static destructors take away the state it works on, and the pipes
// close so that exit's last flush cannot block on a console no longer read.
// Quitting is not begun here: the program thread would then end the process
// with status 0 at its next window check, racing the status given to exit.
void stopGuiAtExit() {
    // A forked child has no GUI thread, and the pipes' far ends are the parent's.
    if (nuvik::inForkedChild()) return;
    nuvik::pictureatend::saveNow();
    nuvik::haltGuiThread(1000);
    closeConsolePipes();
}

// GUI thread, without the console, once the application object exists.
void prepareGuiWithoutConsole() {
    nuvik::shellPlatform().prepareGuiWithoutConsole();
    // Registered after that set-up, so it runs before the destructors of what it made.
    std::atexit(stopGuiAtExit);
}

// Without a console nothing is left to finish in order: an error or an
// exception that leaves Main is reported on standard error and ends the
// process with status 1 (exceptions other than errors from the terminate
// handler, see installErrorReports). Under the wrapper, as in the console,
// the program's own catch sees its errors.
// Returns Main's result.
int runMainWithoutConsole() {
    nuvik::crashhandler::programThreadStarts();
    const int result = mainWrapper();
    nuvik::pictureatend::saveNow();
    if (nuvik::mainEndedByError()) std::exit(1);
    return result;
}

// The closing line and the quit on Return arrive together, in one step of
// the GUI thread, so a Return typed at once is never lost.
void announceProgramFinished() {
    std::cout << std::flush;
    nuvik::consoleview::programCompleted("\n\n[Program finished -- Hit RETURN to exit] ");
}

// The terminate handler has reported an exception that left Main. The
// thread stays where the exception stopped it, as after a crash, so the
// console keeps the report and its closing line until Return. A forked
// child ends with status 1, as a plain program would after an error.
[[noreturn]] void finishAfterUncaughtException() {
    if (nuvik::inForkedChild()) std::exit(1);
    nuvik::pictureatend::saveNow();
    setExitStatus(1);
    if (nuvik::programexit::mainFinished()) announceProgramFinished();
    while (true)
        pause();
}

// Main under the wrapper. An exception other than an error reaches the
// terminate handler with the frames that threw it still on the stack: none
// is caught here, which would unwind them first.
// Returns the status a plain program would end with: Main's result, or 1
// after an error.
int runMainInConsole() {
    nuvik::crashhandler::programThreadStarts();
    nuvik::exceptionreport::setUncaughtExceptionEnding(finishAfterUncaughtException);
    const int result = mainWrapper();
    if (nuvik::mainEndedByError()) setExitStatus(1);
    if (_mainFlags & nuvik::MAIN_REPAINT && !nuvik::inForkedChild()) repaint();
    nuvik::pictureatend::saveNow();
    return result;
}

// A mistyped setting would make a grader's run differ from the one asked for.
void refuseUnusableSettings() {
    const std::string problem = nuvik::runsettings::problem();
    if (problem.empty()) return;
    std::fprintf(stderr, "Error: %s\n", problem.c_str());
    std::exit(1);
}

// NUVIK_INPUT's script, read before the program starts: a line it cannot
// read ends the run at once, naming the file and the line.
void readInputScript(bool headless) {
    const char* path = std::getenv("NUVIK_INPUT");
    if (path == nullptr || *path == '\0') return;
    std::string problem;
    if (!headless) {
        problem =
            "NUVIK_INPUT is read in headless runs only: set NUVIK_HEADLESS=1 and leave the "
            "display out (env -u DISPLAY -u WAYLAND_DISPLAY)";
    } else if (std::string fault = nuvik::scriptedinput::load(path); !fault.empty()) {
        problem = "NUVIK_INPUT: " + fault;
    }
    if (!problem.empty()) {
        std::fputs(("Error: " + problem + "\n").c_str(), stderr);
        std::exit(1);
    }
    nuvik::readStandardInputFrom(nuvik::scriptedinput::nextTypedLine);
}

}  // namespace

void startupMain(int argc, char** argv) {
    nuvik::foundation::state().mainEntered = true;  // the program's static initialisation is over
    refuseUnusableSettings();
    nuvik::watchForForkedChildren();
    // Before any thread starts: the choice sets the environment Qt reads.
    nuvik::installPlatformBackends();
    const bool headless = nuvik::platformchoice::chooseHeadlessRun();
    if (headless) nuvik::shellPlatform().useProjectFontsOnly();
    nuvik::runtimefolder::provideWhenUnset();
    readInputScript(headless);
    nuvik::pictureatend::prepare();
    nuvik::shellPlatform().reportStartFailuresInOneLine();
    nuvik::crashhandler::installCrashHandlers();
    nuvik::exceptionreport::installErrorReports();
    registerShellHooks();
    if (headless || std::getenv("NOCONSOLE") != nullptr) {
        runWithoutConsole();
    } else {
        nuvik::shellPlatform().runConsoleApplication(argc, argv, applicationDidFinishLaunching);
    }
    std::exit(0);
}

void nuvik::runWithoutConsole() {
    nuvik::crashhandler::keepOutputWhenEnded();
    nuvik::hostGuiOnDemand([] { startProgramThread(programWithoutConsole); },
                           prepareGuiWithoutConsole);
    terminateApp();  // the event loop ended without quitting: finish as quitting does
}

void nuvik::startProgramThread(void (*body)()) {
    std::thread(body).detach();
}

void nuvik::programWithoutConsole() {
    nuvik::crashhandler::leaveEndingSignalsToOtherThreads();
    const int result = runMainWithoutConsole();
    // The process ends with status 0 whatever Main returned; a forked child,
    // whose parent waits for it, ends with its own result as a plain program does.
    std::exit(nuvik::inForkedChild() ? result : 0);
}

void nuvik::applicationDidFinishLaunching() {
    startProgramThread(studentMain);
}

void nuvik::studentMain() {
    std::signal(SIGINT, no_op);
    // Registered after the GUI's set-up, so it runs before the destructors of
    // what that set-up made.
    std::atexit(stopGuiAtExit);
    nuvik::programexit::holdExitsInConsole();
    const int result = runMainInConsole();
    // A forked child ends as a plain program does: the console is its parent's.
    if (nuvik::inForkedChild()) std::exit(result);
    if (!nuvik::programexit::mainFinished()) return;  // an exit shows its own closing line
    announceProgramFinished();
}
