// mainwrapper: the application shell's portable logic: the two modes, the
// program thread, the working directory and the console font file.
#include "mainwrapper.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "consoleview.h"
#include "guithread.h"
#include "gwindow.h"  // repaint() after Main returns
#include "mainwrapperpriv.h"
#include "shell.h"
#include "startup.h"

namespace {

void no_op(int) {}

// A program may end the process itself with exit(). The GUI thread must stop
// before static destructors take away the state it works on, and the pipes
// close so that exit's last flush cannot block on a console no longer read.
void stopGuiAtExit() {
    nuvik::haltGuiThread(1000);
    applicationWillTerminate();
}

}  // namespace

void startupMain(int argc, char** argv) {
    registerShellHooks();
    if (std::getenv("NOCONSOLE") != nullptr) {
        Main();
    } else {
        CustomApplicationMain(argc, argv);
    }
    std::exit(0);
}

void ChdirToAppDirectory() {
    std::error_code failure;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure || !executable.has_parent_path()) return;
    std::filesystem::current_path(executable.parent_path(), failure);
}

void applicationDidFinishLaunching() {
    std::thread(studentMain).detach();
}

void studentMain() {
    std::signal(SIGINT, no_op);
    // Registered after the GUI's set-up, so it runs before the destructors of
    // what that set-up made.
    std::atexit(stopGuiAtExit);
    try {
        mainWrapper();
        if (_mainFlags & 2) repaint();
    } catch (...) {
        // The program's own exceptions end it silently; the shell finishes in order.
    }
    std::cout << "\n\n[Program finished -- Hit RETURN to exit] " << std::flush;
    nuvik::consoleview::programCompleted();
}
