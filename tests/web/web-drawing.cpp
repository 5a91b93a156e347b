// web-drawing: the pictures the browser tests compare with the desktop's: a
// random sequence of shapes seeded by NUVIK_SEED (fractional, negative, huge
// and flat sizes, arcs of every sweep up to two turns, polygons, colours and
// line widths), then, after a click, lines of text in the fonts the page
// packs, with their widths. The desktop build saves each picture beside
// the program.
#include <iostream>
#include <string>

#include "gevents.h"
#include "gwindow.h"
#include "random.h"
#include "vector.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kShapes = 60;

double coordinate(int extent) {
    switch (randomInteger(0, 9)) {
        case 0:
            return randomReal(-5e4, 5e4);
        case 1:
            return randomInteger(-20, extent + 20);
        default:
            return randomReal(-40, extent + 40);
    }
}

double size(int extent) {
    switch (randomInteger(0, 9)) {
        case 0:
            return randomInteger(0, 3);  // flat
        case 1:
            return randomReal(-60, 0);
        case 2:
            return randomReal(0, 2);
        default:
            return randomReal(0, extent);
    }
}

double sweep() {
    return randomBool() ? (randomInteger(0, 16) - 8) * 90 : randomReal(-720, 720);
}

void polygon(GWindow& window) {
    Vector<GPoint> points;
    const int count = randomInteger(0, 6);
    for (int i = 0; i < count; i++) {
        const double x = randomReal(-50, kWidth + 50);   // in order: the compilers
        const double y = randomReal(-50, kHeight + 50);  // order arguments differently
        points.add(GPoint(x, y));
    }
    const double dx = randomReal(-20, 20);
    const double dy = randomReal(-20, 20);
    if (randomBool()) {
        window.fillPolygon(points, dx, dy);
    } else {
        window.drawPolygon(points, dx, dy);
    }
}

void shape(GWindow& window) {
    const double x = coordinate(kWidth), y = coordinate(kHeight);
    const double w = size(kWidth), h = size(kHeight);
    // Each number is drawn before the call: compilers order arguments differently.
    switch (randomInteger(0, 8)) {
        case 0: {
            const double x1 = coordinate(kWidth), y1 = coordinate(kHeight);
            window.drawLine(x, y, x1, y1);
            break;
        }
        case 1:
            window.drawRect(x, y, w, h);
            break;
        case 2:
            window.fillRect(x, y, w, h);
            break;
        case 3:
            window.drawOval(x, y, w, h);
            break;
        case 4:
            window.fillOval(x, y, w, h);
            break;
        case 5: {
            const double start = randomReal(-720, 720);
            window.drawArc(x, y, w, h, start, sweep());
            break;
        }
        case 6: {
            const double start = randomInteger(0, 7) * 45;
            window.fillArc(x, y, w, h, start, sweep());
            break;
        }
        default:
            polygon(window);
            break;
    }
}

void style(GWindow& window) {
    window.setColor(randomColor());
    window.setLineWidth(randomInteger(0, 2) == 0 ? 1 : randomInteger(2, 6));  // one call at a time
}

void text(GWindow& window) {
    const char* const fonts[] = {"Courier-Bold-24",   "Times-Italic-22", "Helvetica-17",
                                 "SansSerif-Bold-30", "Monospaced-13",   "Serif-12"};
    const std::string line = "Fly Wq 42, \xc3\x85ngstr\xc3\xb6m!";
    double y = 10;
    for (const char* font : fonts) {
        window.setFont(font);
        y += window.getFontAscent();
        window.drawString(line, 8, y);
        y += window.getFontDescent() + 4;
        std::cout << "width " << font << ": " << window.getStringWidth(line) << std::endl;
    }
}

// The desktop saves what it drew; in the browser the test reads the canvas.
void keep(GWindow& window, const std::string& name) {
#if defined(__EMSCRIPTEN__)
    (void)window;
    (void)name;
#else
    window.saveWindowImage(name);
#endif
}

}  // namespace

int Main() {
    GWindow window(kWidth, kHeight);
    for (int i = 0; i < kShapes; i++) {
        if (randomInteger(0, 3) == 0) style(window);
        shape(window);
    }
    pause(1);  // shown before the line below, whatever the pause scale
    keep(window, "shapes.ppm");
    std::cout << "shapes drawn" << std::endl;
    waitForClick();
    window.clear();
    window.setColor("black");
    text(window);
    pause(1);
    keep(window, "text.ppm");
    std::cout << "text drawn" << std::endl;
    return 0;
}
