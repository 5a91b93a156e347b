// shellstate: the shell's state, the end of the process, placing the console
// window for the graphics layer, and the working directory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "consolepriv.h"
#include "consoleview.h"
#include "mainwrapperpriv.h"
#include "runtimefolder.h"
#include "shell.h"
#include "shellstate.h"

using namespace nuvik;

using nuvik::shell::state;

void nuvik::endProcessNow(int status) {
    bool hadConsole = nuvik::consoleview::exists();
    closeConsolePipes();
    // Without a console the inherited streams may be files; with one, the
    // pipes are closed and nothing written now could be shown.
    if (!hadConsole) {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    nuvik::runtimefolder::removeNow();
    std::_Exit(status);
}

void nuvik::chdirToAppDirectory() {
    std::error_code failure;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure || !executable.has_parent_path()) return;
    std::filesystem::current_path(executable.parent_path(), failure);
}

void setExitStatus(int status) {
    state().exitStatus = status;
}

void nuvik::applicationWillTerminate() {
    nuvik::foundation::state().appTerminating = true;
    closeConsolePipes();
}

void CocoaConsoleResize(int x, int y, int width, int height) {
    nuvik::consoleview::setFrame(x, y, width, height);
}
