// busy-program: a program that is always busy in one way, chosen by NUVIK_BUSY: drawing
// as fast as it can, pausing, waiting for a click, reading input, or writing without end.
// It never returns from Main; the tests end it from outside. NUVIK_TEST_OUT, when set,
// names a file it keeps up to date with what it has done so far.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "gevents.h"
#include "gwindow.h"

namespace {

std::string busyMode() {
    const char* mode = std::getenv("NUVIK_BUSY");
    return mode != nullptr ? mode : "";
}

// Rewrites the progress file; a reader never sees a half-written count.
void reportProgress(const std::string& text) {
    const char* path = std::getenv("NUVIK_TEST_OUT");
    if (path == nullptr) return;
    std::string partial = std::string(path) + ".partial";
    std::ofstream(partial) << text << '\n';
    std::rename(partial.c_str(), path);
}

// The graphics window the modes that draw use, with a title the tests look for.
GWindow& busyWindow() {
    static GWindow gw(300, 200);
    gw.setWindowTitle("Busy program");
    return gw;
}

void drawFrame(GWindow& gw, long frame) {
    static const char* colours[] = {"red", "green", "blue", "#FFC800"};
    gw.setColor(colours[frame % 4]);
    gw.fillRect(static_cast<double>(frame % 200), 20, 60, 60);
    gw.setColor("black");
    gw.drawString("frame " + std::to_string(frame), 10, 150);
}

[[noreturn]] void drawWithoutEnd() {
    GWindow& gw = busyWindow();
    for (long frame = 0;; frame++) {
        drawFrame(gw, frame);
        gw.repaint();
        if (frame % 1000 == 0) reportProgress("frames " + std::to_string(frame));
    }
}

[[noreturn]] void pauseWithoutEnd() {
    GWindow& gw = busyWindow();
    for (long frame = 0;; frame++) {
        drawFrame(gw, frame);
        reportProgress("pausing " + std::to_string(frame));
        pause(10000);
    }
}

[[noreturn]] void waitForClicksWithoutEnd() {
    GWindow& gw = busyWindow();
    drawFrame(gw, 0);
    for (long clicks = 0;; clicks++) {
        reportProgress("clicks " + std::to_string(clicks));
        waitForClick();
    }
}

[[noreturn]] void readWithoutEnd() {
    std::string line;
    for (long lines = 0;; lines++) {
        reportProgress("lines " + std::to_string(lines));
        std::cout << "Type a line: " << std::flush;
        if (!std::getline(std::cin, line)) std::cin.clear();
    }
}

[[noreturn]] void writeWithoutEnd() {
    for (long line = 0;; line++) {
        std::cout << "line " << line << " of a program that never stops writing\n";
        if (line % 1000 == 0) {
            std::cout.flush();
            reportProgress("written " + std::to_string(line));
        }
    }
}

}  // namespace

int Main() {
    std::string mode = busyMode();
    std::cout << "busy: " << mode << std::endl;  // shows the console window
    if (mode == "draw") drawWithoutEnd();
    if (mode == "pause") pauseWithoutEnd();
    if (mode == "click") waitForClicksWithoutEnd();
    if (mode == "read") readWithoutEnd();
    if (mode == "write") writeWithoutEnd();
    std::cerr << "NUVIK_BUSY must be draw, pause, click, read or write" << std::endl;
    return 2;
}
