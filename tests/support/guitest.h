// guitest: support for tests that run beside a Qt event loop.
//
// Tests linked with nuvik-gui-test-main run their bodies on a second thread,
// the program thread, while the main thread runs the Qt event loop, as the
// application shell does.
#pragma once

#include <functional>

namespace guitest {

// Runs fn on the GUI thread and waits for it to finish.
void onGuiThread(const std::function<void()>& fn);

// Waits until cond() holds on the GUI thread or ms (scaled by the suite's time
// factor, testtime.h) pass; returns cond()'s last answer.
bool waitUntil(const std::function<bool()>& cond, int ms = 2000);

}  // namespace guitest
