// gplatform-state: the graphics state's defaults, the stack of saved colours and
// font families, and the free accessors of single pieces of the state.
#include "gplatform.h"
#include "gwindow.h"
#include "stack.h"

namespace {

/// A saved colour and font family.
struct GState {
    int savedColor = 0;
    std::string savedFont;
};

Stack<GState>& stateStack = *new Stack<GState>;  // guarded by osLock, never destroyed

}  // namespace

namespace nuvik::gplatform {

double cx = 0;
double cy = 0;

void initGraphicsState() {
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    cx = 0;
    cy = 0;
    textStyle = 0;
    penColor = 0;
    textFont = "Default";
    pointSize = 10;
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void GPlatform::saveGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    GState state;
    state.savedColor = penColor;
    state.savedFont = textFont;
    stateStack.push(state);
}

void GPlatform::restoreGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    GState state = stateStack.pop();
    setColor(id, state.savedColor);
    setFont(id, state.savedFont);  // a bare family: style and size stay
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
