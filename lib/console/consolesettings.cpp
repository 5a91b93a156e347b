// consolesettings: the console's font size and content size, which a program
// sets; a unit of its own so that console-stubs can stand in for it.
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>

#include "console.h"
#include "consolepriv.h"
#include "consoleview.h"

using namespace nuvik;

namespace {

// Written by the program thread or the shell, read when applied; the last
// writer wins, as for any setting.
std::atomic<int> pointSize{18};
std::atomic<int> pixelWidth{600};
std::atomic<int> pixelHeight{300};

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
    return {pointSize.load(), pixelWidth.load(), pixelHeight.load()};
}

ConsoleContentSize nuvik::getContentSize(int, int width, int height) {
    return {static_cast<float>(width), static_cast<float>(height)};
}

void nuvik::mmSetConsoleProps(int points, int width, int height) {
    nuvik::consoleview::setProps(points, width, height);
}

void setConsoleSize(double width, double height) {
    pixelWidth = roundedSize(width);
    pixelHeight = roundedSize(height);
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}

void setConsoleFont(const std::string& font) {
    int size;
    if (std::sscanf(font.c_str(), "%*[^-]-%d", &size) == 1) pointSize = size;
    mmSetConsoleProps(pointSize, pixelWidth, pixelHeight);
}
