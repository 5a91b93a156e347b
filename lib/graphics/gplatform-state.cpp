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

void GPlatform::saveGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    GState saved;
    saved.savedColor = state().penColor;
    saved.savedFont = state().textFont;
    saved.savedLineWidth = state().lineWidth;
    state().stateStack.push(saved);
}

void GPlatform::restoreGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    GState saved = state().stateStack.pop();
    setColor(id, saved.savedColor);
    setFont(id, saved.savedFont);  // a bare family: style and size stay
    state().lineWidth = saved.savedLineWidth;
}

void GPlatform::setLineWidth(int id, int width) {
    initCheck(id);
    if (width < 1 || width > kMaxLineWidth) {
        error("setLineWidth: Line width must be from 1 to " + integerToString(kMaxLineWidth) +
              " pixels (" + integerToString(width) + ")");
    }
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    state().lineWidth = width;
}

int GPlatform::getLineWidth(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    return state().lineWidth;
}

int getStyle() {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    return state().textStyle;
}

void setStyle(int style) {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    state().textStyle = style;
}

int getPointSize() {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    return state().pointSize;
}

void setPointSize(int size) {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    state().pointSize = size;
}

double getCurrentX() {
    initCheck(1);
    return state().cx;
}

double getCurrentY() {
    initCheck(1);
    return state().cy;
}
