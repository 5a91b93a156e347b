// gplatform-state: the graphics state's defaults, the stack of saved colours and
// font families, and the free accessors of single pieces of the state.
#include "error.h"
#include "gplatform.h"
#include "gwindow.h"
#include "stack.h"
#include "strlib.h"

namespace {

/// A saved colour, font family and line width.
struct GState {
    int savedColor = 0;
    std::string savedFont;
    int savedLineWidth = 1;
};

Stack<GState>& stateStack = *new Stack<GState>;  // guarded by osLock, never destroyed

// A thick outline is drawn through images of its part within the pen's reach
// of the window: the bound keeps them within a few window sizes.
constexpr int kMaxLineWidth = 100;

}  // namespace

namespace nuvik::gplatform {

double cx = 0;
double cy = 0;
int lineWidth = 1;

void applyLineWidth(GCanvas& canvas) {
    canvas.setLineWidth(lineWidth);
}

void initGraphicsState() {
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    cx = 0;
    cy = 0;
    textStyle = 0;
    penColor = 0;
    textFont = "Default";
    pointSize = 10;
    lineWidth = 1;
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void GPlatform::saveGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    GState state;
    state.savedColor = penColor;
    state.savedFont = textFont;
    state.savedLineWidth = lineWidth;
    stateStack.push(state);
}

void GPlatform::restoreGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    GState state = stateStack.pop();
    setColor(id, state.savedColor);
    setFont(id, state.savedFont);  // a bare family: style and size stay
    lineWidth = state.savedLineWidth;
}

void GPlatform::setLineWidth(int id, int width) {
    initCheck(id);
    if (width < 1 || width > kMaxLineWidth) {
        error("setLineWidth: Line width must be from 1 to " + integerToString(kMaxLineWidth) +
              " pixels (" + integerToString(width) + ")");
    }
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    lineWidth = width;
}

int GPlatform::getLineWidth(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    return lineWidth;
}

int getStyle() {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    return textStyle;
}

void setStyle(int style) {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    textStyle = style;
}

int getPointSize() {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    return pointSize;
}

void setPointSize(int size) {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    pointSize = size;
}

double getCurrentX() {
    initCheck(1);
    return cx;
}

double getCurrentY() {
    initCheck(1);
    return cy;
}
