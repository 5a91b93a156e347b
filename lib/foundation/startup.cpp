// startup: the main wrapper and the flags the process entry hands to the shell.
#include "startup.h"

#include <iostream>

#include "error.h"
#include "errorpriv.h"
#include "foundationstate.h"
#include "startuppriv.h"

using namespace nuvik;

int _mainFlags = 0;

bool nuvik::mainEndedByError() {
    return foundation::state().mainEndedByError;
}

void nuvik::setBeforeMainHook(void (*hook)()) {
    foundation::state().beforeMain = hook;
}

int mainWrapper() {
    _errorsAreCatchable = true;
    try {
        // While Main runs, errors note the frames down to Main's and no further.
        OutermostFrameToNote below(__builtin_frame_address(0));
        if (void (*beforeMain)() = foundation::state().beforeMain.load()) beforeMain();
        return Main();
    } catch (ErrorException& ex) {
        // One write, flushed: the report's lines stay together.
        std::cerr << uncaughtErrorText(ex) << std::flush;
        foundation::state().mainEndedByError = true;
        return 1;
    }
}
