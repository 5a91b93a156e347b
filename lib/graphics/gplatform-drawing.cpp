// gplatform-drawing: the drawing around every operation on the buffer and the
// screen, noting what changes, whole pixels from window coordinates, clearing, and pause.

#include <cmath>
#include <limits>

#include "error.h"
#include "foundationstate.h"
#include "gplatform.h"
#include "gwindow.h"
#include "programclock.h"
#include "runsettings.h"  // the pause scale

using namespace nuvik;

namespace nuvik::gplatform {

namespace {

using graphics::state;

// Pauses take a signed 32-bit count of milliseconds.
int pauseMilliseconds(double milliseconds) {
    if (!(milliseconds >= 1)) return 0;
    if (milliseconds >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(milliseconds);
}

}  // namespace

int Round(double v) {
    // Keeps the conversion defined; such coordinates lie far outside any window.
    constexpr double kLimit = 1 << 24;
    if (std::isnan(v)) return 0;
    double r = std::floor(v + 0.5);
    if (r > kLimit) return static_cast<int>(kLimit);
    if (r < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(r);
}

GPixelBox pixelBox(double x, double y, double width, double height) {
    int left = Round(x);
    int top = Round(y);
    return {left, top, left + Round(width) + 1, top + Round(height) + 1};
}

Drawing::Drawing(const graphics::Surface& surface) : asksForFlush(!surface.isPainterView()) {
    if (foundation::beforeMain()) surface.check();  // no window can exist yet
    state().osLock.lock();
    target = !asksForFlush && state().screen != nullptr ? state().screen : state().buffer;
}

Drawing::~Drawing() {
    leave();
}

void Drawing::leave() {
    if (!held) return;
    held = false;
    if (asksForFlush) state().needsFlush = true;
    state().osLock.unlock();
}

// Rare: the first drawing after a flush, whose back end may have taken the buffer's pixels.
void Drawing::catchUp(bool erasing) {
    state().bufferMayBeBehind = false;
    graphicsBackend().catchUpBuffer(erasing);
}

void Drawing::erases() {
    if (!onBuffer()) return;
    if (state().bufferMayBeBehind) catchUp(true);  // every pixel is overwritten
    state().changed.addWhole();
    state().visibleText.erased();
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void nuvik::graphics::Surface::clear() const {
    check();
    state().needsFlush = true;
    eraseWindow();
}

void pause(double milliseconds) {
    initCheck();
    if (milliseconds < 0) error("Cannot call pause() with a negative value");
    // Its sleep would serve the next flush, which calls the painter again, for ever.
    if (graphicsBackend().isGuiThread() && state().flushing)
        error("Cannot call pause() in a painter");
    const unsigned flushesBefore = state().flushesCopied;
    requestFlush();
    const double scaled = milliseconds * nuvik::runsettings::pauseScale();
    graphicsBackend().sleepMilliseconds(pauseMilliseconds(scaled));
    // A pause cut short by the scale still shows its frame, as the whole pause would.
    if (scaled < milliseconds && !graphicsBackend().isGuiThread()) waitForFlushAfter(flushesBefore);
    // The program's clock counts every pause whole, at any scale: timers at
    // scale 0 and scripted input keep pace with the pauses.
    nuvik::programclock::skip(milliseconds);
}

void eraseWindow() {
    Drawing drawing(nuvik::graphics::Surface::window());
    if (nuvik::GCanvas* canvas = drawing.canvas()) {
        drawing.erases();
        canvas->erase();
    }
}
