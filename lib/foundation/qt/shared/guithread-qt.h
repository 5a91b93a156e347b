// guithread-qt: the GUI thread's hand-off on Qt's event loop, for the shell to set.
#pragma once

#include "guithread.h"

namespace nuvik {

/// The hand-off on Qt's event loop: the application object made on first
/// need, posted work run by its event loop.
GuiThreadBackend& qtGuiThreadBackend();

}  // namespace nuvik
