// nuvik-main: the process entry of a Nuvik program, which supplies only Main.
#include "mainwrapper.h"
#include "startup.h"

// Tells the library that this entry is the program's: until it runs, the
// program's static initialisation does, and the library waits for the shell.
extern "C" [[gnu::visibility("default")]] const bool nuvikProcessEntry = true;

int main(int argc, char** argv) {
    _mainFlags = nuvik::MAIN_FLAGS_OF_ENTRY;  // repaint after Main returns
    startupMain(argc, argv);
}
