// headless-program: small programs for the headless runs' end-to-end test;
// NUVIK_TEST_MAIN chooses what Main does. Run with no display at all.
//   drawing   draws and saves drawing.png, then compares the file with the buffer
//   pixels    prints getPixel of each colour drawn
//   frames    a timer-driven animation saving each frame as frame-NN.png
//   click     waits for a click, then says so
//   key       prints a line and half of one, then says on standard error that it
//             waits for a key, and does for good
//   endless   prints numbered lines for good, each number on standard error too
//             once the line is in the output's buffer
//   random    prints five random numbers (after setRandomSeed(42) with "seeded")
//   unwritable  saves into the folder NUVIK_TEST_OUT names
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "gevents.h"
#include "gwindow-qt.h"  // bufferSnapshot, the buffer as the process holds it
#include "gwindow.h"
#include "random.h"

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

struct Swatch {
    const char* color;
    double x;
};
constexpr Swatch kSwatches[] = {{"red", 10}, {"#123456", 40}, {"orange", 70}, {"black", 100}};

void drawPicture(GWindow& window) {
    for (const Swatch& swatch : kSwatches) {
        window.setColor(swatch.color);
        window.fillRect(swatch.x, 10, 20, 20);
    }
    window.setColor("blue");
    window.fillOval(20, 40, 60, 40);
    window.drawArc(100, 40, 60, 40, 30, 200);
    window.setFont("SansSerif-Bold-18");
    window.drawString("Headless", 10, 110);
    window.drawImage("nuvik-badge.png", 130, 60);
}

// The saved file against the buffer as this process holds it, pixel for pixel.
int compareSavedDrawing(GWindow& window) {
    drawPicture(window);
    window.saveWindowImage("drawing.png");
    const QImage saved(QStringLiteral("drawing.png"));
    const QImage held = nuvik::bufferSnapshot();  // at ratio 1, as the offscreen screen has
    std::cout << "saved " << saved.width() << " by " << saved.height() << ", held " << held.width()
              << " by " << held.height() << std::endl;
    int differing = 0;
    int painted = 0;
    for (int y = 0; y < std::min(saved.height(), held.height()); y++) {
        for (int x = 0; x < std::min(saved.width(), held.width()); x++) {
            const QRgb pixel = saved.pixel(x, y) & 0xFFFFFF;
            differing += pixel != (held.pixel(x, y) & 0xFFFFFF);
            painted += pixel != 0xFFFFFF;
        }
    }
    std::cout << "differing " << differing << ", painted " << (painted > 3000 ? "many" : "few")
              << std::endl;
    return 0;
}

void printPixels(GWindow& window) {
    drawPicture(window);
    for (const Swatch& swatch : kSwatches) {
        std::printf("%s #%06X\n", swatch.color, window.getPixel(swatch.x + 10, 20));
    }
    std::printf("background #%06X\n", window.getPixel(199, 0));
}

// Ten ticks 40 ms apart, each drawn, held 10 ms and saved: 0.5 s at scale 1.
void animateFrames(GWindow& window) {
    startIntervalTimer(40, 10);
    for (int frame = 0; frame < 10;) {
        GEvent event;
        waitForEvent(event);
        if (event.getEventClass() != TIMER_EVENT) continue;
        window.clear();
        window.setColor("#2222aa");
        window.fillOval(10 + 15 * frame, 20 + 5 * frame, 30, 30);
        pause(10);
        char name[32];
        std::snprintf(name, sizeof name, "frame-%02d.png", frame);
        window.saveWindowImage(name);
        frame++;
    }
    std::cout << "10 frames" << std::endl;
}

void printRandomNumbers() {
    if (setting("NUVIK_TEST_MAIN") == "seeded") setRandomSeed(42);
    for (int i = 0; i < 5; i++)
        std::cout << randomInteger(1, 1000000) << (i < 4 ? " " : "\n");
}

}  // namespace

int Main() {
    const std::string what = setting("NUVIK_TEST_MAIN");
    if (what == "endless") {
        std::cerr.tie(nullptr);  // the output stays in its buffer
        for (long line = 0;; line++) {
            std::cout << line << "\n";
            std::cerr << line << "\n";
        }
    }
    if (what == "random" || what == "seeded") {
        printRandomNumbers();
        return 0;
    }
    GWindow window(200, 120);
    if (what == "drawing") return compareSavedDrawing(window);
    if (what == "pixels") printPixels(window);
    if (what == "frames") animateFrames(window);
    if (what == "click") {
        drawPicture(window);
        waitForClick();
        std::cout << "clicked" << std::endl;
    }
    if (what == "key") {
        std::cout << "Press a key" << std::endl << "half a line";
        std::cerr << "waiting for a key" << std::endl;  // the half line is in the buffer
        GKeyEvent key;
        waitForEvent(key);
    }
    if (what == "unwritable") window.saveWindowImage(setting("NUVIK_TEST_OUT") + "/picture.png");
    return 0;
}
