// nuvik-main: the process entry of a Nuvik program, which supplies only Main.
#include "mainwrapper.h"
#include "startup.h"

int main(int argc, char** argv) {
    _mainFlags = 3;  // repaint after Main returns (2); 1 is set alongside it
    startupMain(argc, argv);
}
