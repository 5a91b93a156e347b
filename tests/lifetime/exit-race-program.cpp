// exit-race-program: ends right after handing the GUI thread work it has not
// done yet, the way the argument names; the process must end with status 0.
//   timers: starts an interval timer 1000 times in a row, stops it, returns
//   timer-running: replaces a 1 ms timer 200 times and returns with it running
//   sounds: starts three sounds from "Sounds" and returns while they start
//   flushes: draws and repaints 200 times, returns with a flush in flight
//   images: draws images from "images" and returns while they are decoded
//   exit: the timer burst, then std::exit(0) from Main instead of returning
#include "gevents.h"
#include "gwindow.h"
#include "mainwrapper.h"
#include "sound.h"
#include "startup.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::string what;

void timerBurst() {
    for (int i = 0; i < 1000; i++)
        startIntervalTimer(100);
    stopIntervalTimer();
}

}  // namespace

int Main() {
    if (what == "timers") {
        timerBurst();
    } else if (what == "timer-running") {
        for (int i = 0; i < 200; i++)
            startIntervalTimer(1);
    } else if (what == "sounds") {
        startNamedSound("beep.wav");
        startNamedSound("chime.flac");
        startNamedSound("hum.ogg");
    } else if (what == "flushes") {
        GWindow window(200, 100);
        for (int i = 0; i < 200; i++) {
            window.setColor(i % 2 == 0 ? "red" : "blue");
            window.fillRect(i % 150, 10, 50, 50);
            window.repaint();
        }
    } else if (what == "images") {
        GWindow window(200, 100);
        for (int i = 0; i < 20; i++)
            window.drawImage("nuvik-badge.png", i * 5, 0);
        window.repaint();
    } else if (what == "exit") {
        timerBurst();
        std::exit(0);
    } else {
        std::cerr << "unknown case " << what << std::endl;
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    what = argc > 1 ? argv[1] : "";
    _mainFlags = 3;
    startupMain(argc, argv);
}
