// guithread-web: the GUI thread's hand-off to the page's main thread, for the shell to set.
#pragma once

#include "guithread.h"

namespace nuvik {

/// The hand-off to the page's main thread, which exists before the program starts.
GuiThreadBackend& webGuiThreadBackend();

}  // namespace nuvik
