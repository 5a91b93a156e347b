// busy-program: a program that is always busy in one way, chosen by NUVIK_BUSY: drawing
// as fast as it can, pausing, waiting for a click, reading input (its window shown),
// writing without end, sleeping after one drawing, or polling for events between sleeps.
// It never returns from Main; the tests end it from outside. NUVIK_TEST_OUT, when set,
// names a file it keeps up to date with what it has done so far.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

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
    drawFrame(busyWindow(), 0);  // a window to close while the read waits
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

// One drawing, then only the standard library's sleep: the window must
// still show it.
void drawPicture(GWindow& gw) {
    gw.setColor("red");
    gw.fillRect(20, 20, 100, 100);
    gw.setColor("blue");
    gw.fillOval(160, 40, 100, 100);
    gw.repaint();
}

[[noreturn]] void sleepWithoutEnd() {
    drawPicture(busyWindow());
    for (long naps = 0;; naps++) {
        reportProgress("sleeping " + std::to_string(naps));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Prints every click, tick and key press or release taken by polling.
void printEvent(const GEvent& e) {
    if (e.getEventClass() == TIMER_EVENT) {
        static int ticks = 0;
        std::cout << "tick " << ++ticks << std::endl;
    } else if (e.getEventClass() == MOUSE_EVENT) {
        GMouseEvent mouse(e);
        if (mouse.getEventType() != MOUSE_CLICKED) return;
        std::cout << "click " << mouse.getX() << " " << mouse.getY() << std::endl;
    } else if (e.getEventClass() == KEY_EVENT) {
        GKeyEvent key(e);
        if (key.getEventType() == KEY_TYPED) return;
        std::cout << (key.getEventType() == KEY_PRESSED ? "pressed " : "released ") << key.getKey()
                  << std::endl;
    }
}

[[noreturn]] void pollWithoutEnd() {
    drawPicture(busyWindow());
    startIntervalTimer(100, 9);
    for (long polls = 0;; polls++) {
        GEvent e;
        while (getNextEvent(e))
            printEvent(e);
        if (polls % 10 == 0) reportProgress("polling " + std::to_string(polls));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
    if (mode == "sleep") sleepWithoutEnd();
    if (mode == "poll") pollWithoutEnd();
    std::cerr << "NUVIK_BUSY must be draw, pause, click, read, write, sleep or poll" << std::endl;
    return 2;
}
