// consolesettings: the console's font size and content size, which a program
// sets; a unit of its own so that console-stubs can stand in for it.
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>

#include "console.h"
#include "consolestate.h"
#include "consolepriv.h"
#include "consoleview.h"

using namespace nuvik;

namespace {

using nuvik::console::state;

// Rounds half up as the size conversion asks, saturating instead of
// overflowing for sizes no window can have.
int roundedSize(double size) {
    if (std::isnan(size)) return 0;
    double shifted = size + 0.5;
    if (shifted >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (shifted <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(shifted);
}

}  // namespace

ConsoleSettings nuvik::consoleSettings() {
    return {state().pointSize.load(), state().pixelWidth.load(), state().pixelHeight.load()};
}

ConsoleContentSize nuvik::getContentSize(int, int width, int height) {
    return {static_cast<float>(width), static_cast<float>(height)};
}

void nuvik::mmSetConsoleProps(int points, int width, int height) {
    nuvik::consoleview::setProps(points, width, height);
}

void setConsoleSize(double width, double height) {
    state().pixelWidth = roundedSize(width);
    state().pixelHeight = roundedSize(height);
    mmSetConsoleProps(state().pointSize, state().pixelWidth, state().pixelHeight);
}

void setConsoleFont(const std::string& font) {
    int size;
    if (std::sscanf(font.c_str(), "%*[^-]-%d", &size) == 1) state().pointSize = size;
    mmSetConsoleProps(state().pointSize, state().pixelWidth, state().pixelHeight);
}
