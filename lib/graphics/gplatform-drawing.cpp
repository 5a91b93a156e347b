// gplatform-drawing: the drawing bracket around every operation on the
// buffer, whole pixels from window coordinates, clearing, and pause.

#include <cmath>
#include <limits>

#include "error.h"
#include "gplatform.h"
#include "gwindow.h"
#include "programclock.h"
#include "runsettings.h"  // the pause scale

using namespace nuvik;

namespace nuvik::gplatform {

namespace {

PlatformState& state = platform();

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

bool beginDrawing() {
    state.osLock.lock();
    state.savedTargets.push_back(state.currentTarget);
    state.currentTarget = state.buffer;
    return true;
}

void endDrawing() {
    state.needsFlush = true;
    state.currentTarget = state.savedTargets.back();
    state.savedTargets.pop_back();
    state.osLock.unlock();
}

DrawingBracket::DrawingBracket(int id) : bracketed(id >= 0), held(true) {
    if (bracketed) {
        beginDrawing();
    } else {
        state.osLock.lock();
    }
}

DrawingBracket::~DrawingBracket() {
    leave();
}

GCanvas* DrawingBracket::target() const {
    return held ? state.currentTarget : nullptr;
}

void DrawingBracket::leave() {
    if (!held) return;
    held = false;
    if (bracketed) {
        endDrawing();
    } else {
        state.osLock.unlock();
    }
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void GPlatform::clear(int id) {
    initCheck(id);
    state.needsFlush = true;
    eraseWindow();
}

void GPlatform::pause(double milliseconds) {
    initCheck(1);
    if (milliseconds < 0) error("Cannot call pause() with a negative value");
    // Its sleep would serve the next flush, which calls the painter again, for ever.
    if (graphicsBackend().isGuiThread() && state.flushing)
        error("Cannot call pause() in a painter");
    const unsigned flushesBefore = state.flushesCopied;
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
    DrawingBracket bracket(1);
    if (nuvik::GCanvas* canvas = bracket.target()) canvas->erase();
}
