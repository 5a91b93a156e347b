// nuvik-main: the process entry of a Nuvik program, which supplies only Main.
#include "error.h"
#include "mainwrapper.h"
#include "startup.h"

// Tells the library that this entry is the program's: until it runs, the
// program's static initialisation does, and the library waits for the shell.
// Programs link this object for it (the link names it as undefined), so a
// program that defines its own `main` meets this one at link time instead of
// running without the console and the GUI.
extern "C" [[gnu::visibility("default")]] const bool nuvikProcessEntry = true;

namespace {

// The command line, for a Main that takes it.
struct CommandLine {
    int argc = 0;
    char** argv = nullptr;
};

CommandLine& commandLine() {
    static CommandLine line;
    return line;
}

}  // namespace

// A Main that takes the command line as `main` does, when the program has one.
[[gnu::weak]] int Main(int argc, char** argv);

// The program's own `int Main()` replaces this one. Without it, a Main that
// takes the command line is run; with neither, the program says what it lacks.
[[gnu::weak]] int Main() {
    int (*mainWithArguments)(int, char**) = Main;
    if (mainWithArguments != nullptr)
        return mainWithArguments(commandLine().argc, commandLine().argv);
    error(
        "the program has no Main: write int Main() { ... } (or int Main(int argc, char** argv)), "
        "where the program starts; the library's own main starts the console and the graphics "
        "and then calls it");
}

int main(int argc, char** argv) {
    commandLine() = {argc, argv};
    _mainFlags = nuvik::MAIN_FLAGS_OF_ENTRY;  // repaint after Main returns
    startupMain(argc, argv);
}
