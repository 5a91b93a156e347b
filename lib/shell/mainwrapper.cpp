// mainwrapper: the application shell's portable logic: the two modes, the
// program thread, the working directory and the console font file.
#include "mainwrapper.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "platformchoice.h"
#include "programexit.h"
#include "runsettings.h"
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
    nuvik::haltGuiThread(1000);
    closeConsolePipes();
}

// GUI thread, without the console, once the application object exists.
void prepareGuiWithoutConsole() {
    nuvik::platformchoice::platformStarted();
    warmUpPainting();
    endWhenTheDisplayBreaks();
    // Registered after that set-up, so it runs before the destructors of what it made.
    std::atexit(stopGuiAtExit);
}

// Without a console nothing is left to finish in order: an error or an
// exception that leaves Main is reported on standard error and ends the
// process with status 1. Under the wrapper, as in the console, the
// program's own catch sees its errors.
// Returns Main's result.
int runMainWithoutConsole() {
    nuvik::crashhandler::programThreadStarts();
    try {
        int result = mainWrapper();
        if (gMainEndedByError) std::exit(1);
        return result;
    } catch (...) {
        std::cerr << nuvik::lineEndBeforeReport() + nuvik::uncaughtExceptionReport() << std::flush;
        std::exit(1);
    }
}

// Main under the wrapper; any other exception that leaves it is named in the
// console's error colour, and the shell goes on to its closing line.
// Returns the status a plain program would end with: Main's result, or 1
// after an error or exception.
int runMainInConsole() {
    nuvik::crashhandler::programThreadStarts();
    try {
        int result = mainWrapper();
        if (gMainEndedByError) setExitStatus(1);
        if (_mainFlags & 2 && !nuvik::inForkedChild()) repaint();
        return result;
    } catch (...) {
        std::cerr << nuvik::lineEndBeforeReport() + nuvik::uncaughtExceptionReport() << std::flush;
        setExitStatus(1);
        return 1;
    }
}

// A mistyped setting would make a grader's run differ from the one asked for.
void refuseUnusableSettings() {
    const std::string problem = nuvik::runsettings::problem();
    if (problem.empty()) return;
    std::fputs(("Error: " + problem + "\n").c_str(), stderr);
    std::exit(1);
}

}  // namespace

void startupMain(int argc, char** argv) {
    refuseUnusableSettings();
    nuvik::watchForForkedChildren();
    // Before any thread starts: the choice sets the environment Qt reads.
    const bool headless = nuvik::platformchoice::chooseHeadlessRun();
    nuvik::platformchoice::reportStartFailuresInOneLine();
    nuvik::crashhandler::installCrashHandlers();
    nuvik::exceptionreport::installErrorReports();
    registerShellHooks();
    if (headless || std::getenv("NOCONSOLE") != nullptr) {
        runWithoutConsole();
    } else {
        CustomApplicationMain(argc, argv);
    }
    std::exit(0);
}

void nuvik::runWithoutConsole() {
    nuvik::crashhandler::keepOutputWhenEnded();
    nuvik::hostGuiOnDemand([] { startProgramThread(programWithoutConsole); },
                           prepareGuiWithoutConsole);
    TerminateApp();  // the event loop ended without quitting: finish as quitting does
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

void nuvik::ChdirToAppDirectory() {
    std::error_code failure;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure || !executable.has_parent_path()) return;
    std::filesystem::current_path(executable.parent_path(), failure);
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
    std::cout << std::flush;
    nuvik::consoleview::programCompleted("\n\n[Program finished -- Hit RETURN to exit] ");
}
