// startup: the main wrapper and the flags the process entry hands to the shell.
#include "startup.h"

#include <iostream>

#include "error.h"
#include "errorpriv.h"
#include "startuppriv.h"

using namespace nuvik;

int _mainFlags = 0;
std::atomic<bool> nuvik::gMainEndedByError{false};

int mainWrapper() {
    _errorsAreCatchable = true;
    try {
        // While Main runs, errors note the frames down to Main's and no further.
        OutermostFrameToNote below(__builtin_frame_address(0));
        return Main();
    } catch (ErrorException& ex) {
        // One write, flushed: the report's lines stay together.
        std::cerr << uncaughtErrorText(ex) << std::flush;
        gMainEndedByError = true;
        return 1;
    }
}
