// gplatform-flush: the flush that copies what the drawing changed onto the
// window on the GUI thread, with the painter's overlay drawn over it, and the
// requests that merge into one flush.

#include <chrono>
#include <iostream>
#include <optional>
#include <vector>

#include "currentexception.h"  // a painter's exception, named
#include "error.h"
#include "errorpriv.h"  // a painter's error reported with where it was raised
#include "gplatform.h"
#include "gwindow.h"
#include "termination.h"  // the crashed program thread's flag

using namespace nuvik;

namespace nuvik::gplatform {

namespace {

using graphics::state;

// How often a flush waiting for the graphics lock checks for a crash.
constexpr auto kCrashCheckInterval = std::chrono::milliseconds(20);

// Restores the drawing target and shows the window even when the painter fails.
class ScreenTarget {
  public:
    ScreenTarget(GCanvas* screen, const std::vector<GPixelBox>& boxes)
        : saved(state().screen), shown(boxes) {
        state().screen = screen;
    }
    ~ScreenTarget() {
        state().screen = saved;
        graphicsBackend().showWindowBoxes(shown);
    }
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

  private:
    GCanvas* saved;
    const std::vector<GPixelBox>& shown;
};

// "std::range_error: what" for the exception being handled, named by its type.
std::string describeCurrentException() {
    const std::optional<nuvik::CurrentException> current = nuvik::currentException();
    if (!current) return "an unknown exception";
    return current->what ? current->type + ": " + *current->what : current->type;
}

// Nobody above the GUI thread's event loop could catch a painter's failure:
// report it and drop the painter, which would fail again at every flush.
void dropFailedPainter(const std::string& report) {
    std::cerr << report << std::flush;
    delete state().painter;
    state().painter = nullptr;
}

void callPainter() {
    if (state().painter == nullptr) return;
    try {
        OutermostFrameToNote below(__builtin_frame_address(0));
        GWindow view(-1);
        state().painter->repaint(view);
    } catch (ErrorException& ex) {
        dropFailedPainter(uncaughtErrorText(ex));
    } catch (...) {
        dropFailedPainter("Error: The painter threw " + describeCurrentException() + "\n");
    }
}

// GUI thread, under osLock: the boxes this flush copies. An overlay covers the
// whole window, so a flush with a painter, and the flush after one, copy it all.
std::vector<GPixelBox> boxesToFlush() {
    if (state().painter != nullptr || state().overlayShown) state().changed.addWhole();
    return state().changed.take();
}

// GUI thread, under osLock: the painter draws over the copied buffer.
void drawOverlay(const std::vector<GPixelBox>& shown) {
    state().flushing = true;
    {
        ScreenTarget target(graphicsBackend().beginOverlay(), shown);
        callPainter();
    }
    state().flushing = false;
}

// GUI thread: takes osLock unless the program thread has crashed holding it.
// That thread then never lets it go, and a GUI thread waiting for it could
// never show the crash report: the window keeps what it last showed.
bool lockUnlessProgramCrashed(std::unique_lock<std::recursive_timed_mutex>& lock) {
    // A deadline on the system clock: libstdc++ waits for a steady one with a
    // call ThreadSanitizer does not know.
    while (!lock.try_lock_until(std::chrono::system_clock::now() + kCrashCheckInterval)) {
        if (nuvik::foundation::state().programThreadCrashed) return false;
    }
    return true;
}

// GUI thread: copies the changed part of the buffer onto the window, then the
// painter draws over it. Without a painter the lock is held for the copy alone.
void copyBitsOnscreen() {
    state().flushPending = false;  // before the copy, so a later request posts a new flush
    if (state().flushing) {
        requestFlush();  // the window's image is being drawn: flush again afterwards
        return;
    }
    std::unique_lock<std::recursive_timed_mutex> lock(state().osLock, std::defer_lock);
    if (!lockUnlessProgramCrashed(lock)) return;
    if (state().buffer == nullptr) return;
    std::vector<GPixelBox> boxes = boxesToFlush();
    if (!graphicsBackend().copyToWindow(boxes, state().painter != nullptr)) {
        state().changed.addWhole();  // no window yet: its first flush copies everything
        return;
    }
    state().bufferMayBeBehind = true;
    state().needsFlush = false;
    state().flushesCopied++;
    if (state().visibleText.version() != state().textVersionShown) {
        state().textVersionShown = state().visibleText.version();
        graphicsBackend().showWindowText(state().visibleText.lines());
    }
    state().overlayShown = state().painter != nullptr;
    if (state().overlayShown) {
        drawOverlay(boxes);
        return;
    }
    lock.unlock();
    graphicsBackend().showWindowBoxes(boxes);
}

}  // namespace

void requestFlush() {
    if (!state().initialized) return;
    state().flushRequests++;
    if (!state().flushPending.exchange(true)) graphicsBackend().runOnGuiThread(copyBitsOnscreen);
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void nuvik::graphics::Surface::repaint() const {
    requestFlush();
}

void nuvik::graphics::setPainter(GPainter* p) {
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    delete state().painter;
    state().painter = p;
}
