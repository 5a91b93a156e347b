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

nuvik::gplatform::PlatformState& state = nuvik::gplatform::platform();

}  // namespace

namespace nuvik::gplatform {

void initGraphicsState() {
    std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
    state.cx = 0;
    state.cy = 0;
    state.textStyle = 0;
    state.penColor = 0;
    state.textFont = "Default";
    state.pointSize = 10;
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void GPlatform::saveGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
    GState saved;
    saved.savedColor = state.penColor;
    saved.savedFont = state.textFont;
    stateStack.push(saved);
}

void GPlatform::restoreGraphicsState(int id) {
    initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
    GState saved = stateStack.pop();
    setColor(id, saved.savedColor);
    setFont(id, saved.savedFont);  // a bare family: style and size stay
}

int getStyle() {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
    return state.textStyle;
}

void setStyle(int style) {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
    state.textStyle = style;
}

int getPointSize() {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
    return state.pointSize;
}

void setPointSize(int size) {
    initCheck(1);
    std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
    state.pointSize = size;
}

double getCurrentX() {
    initCheck(1);
    return state.cx;
}

double getCurrentY() {
    initCheck(1);
    return state.cy;
}
