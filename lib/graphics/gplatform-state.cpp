// gplatform-state: the graphics state's defaults, the stack of saved colours and
// font families, and the free accessors of single pieces of the state().
#include "error.h"
#include "gplatform.h"
#include "gwindow.h"
#include "stack.h"
#include "strlib.h"

namespace {

using nuvik::gplatform::GState;
using nuvik::graphics::state;

// A thick outline is drawn through images of its part within the pen's reach
// of the window: the bound keeps them within a few window sizes.
constexpr int kMaxLineWidth = 100;

}  // namespace

namespace nuvik::gplatform {

void applyLineWidth(GCanvas& canvas) {
    canvas.setLineWidth(state().lineWidth);
}

void initGraphicsState() {
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    state().cx = 0;
    state().cy = 0;
    state().textStyle = 0;
    state().penColor = 0;
    state().textFont = "Default";
    state().pointSize = 10;
    state().lineWidth = 1;
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;
using nuvik::graphics::Surface;

void Surface::saveGraphicsState() const {
    check();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    GState saved;
    saved.savedColor = state().penColor;
    saved.savedFont = state().textFont;
    saved.savedLineWidth = state().lineWidth;
    state().stateStack.push(saved);
}

void Surface::restoreGraphicsState() const {
    check();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    GState saved = state().stateStack.pop();
    setColor(saved.savedColor);
    setFont(saved.savedFont);  // a bare family: style and size stay
    state().lineWidth = saved.savedLineWidth;
}

void Surface::setLineWidth(int width) const {
    check();
    if (width < 1 || width > kMaxLineWidth) {
        error("setLineWidth: Line width must be from 1 to " + integerToString(kMaxLineWidth) +
              " pixels (" + integerToString(width) + ")");
    }
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    state().lineWidth = width;
}

int Surface::getLineWidth() const {
    check();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    return state().lineWidth;
}

int getStyle() {
    initCheck();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    return state().textStyle;
}

void setStyle(int style) {
    initCheck();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    state().textStyle = style;
}

int getPointSize() {
    initCheck();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    return state().pointSize;
}

void setPointSize(int size) {
    initCheck();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    state().pointSize = size;
}

double getCurrentX() {
    initCheck();
    return state().cx;
}

double getCurrentY() {
    initCheck();
    return state().cy;
}
