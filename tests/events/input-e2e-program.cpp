// input-e2e-program: the end-to-end test's view of real input. It logs every
// mouse press, release and click with its modifiers, and each change of
// isKeyDown for a few keys, to the file named by INPUT_LOG; typing q ends it.
#include "gevents.h"
#include "gwindow.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

struct WatchedKey {
    int code;
    const char* name;
    bool down;
};

}  // namespace

int Main() {
    const char* logPath = std::getenv("INPUT_LOG");
    std::ofstream log(logPath != nullptr ? logPath : "/dev/null");
    GWindow gw(300, 200);
    gw.setWindowTitle("Input log");
    WatchedKey watched[] = {{'a', "a", false}, {LEFT_ARROW_KEY, "LEFT", false}};
    std::cout << "Logging input." << std::endl;  // shows the console, a window to focus
    log << "ready" << std::endl;
    while (true) {
        GEvent e;
        while (getNextEvent(e)) {
            if (e.getEventClass() == KEY_EVENT && GKeyEvent(e).getEventType() == KEY_TYPED &&
                GKeyEvent(e).getKey() == 'q') {
                log << "Bye." << std::endl;
                return 0;
            }
            if (e.getEventClass() == MOUSE_EVENT && GMouseEvent(e).getEventType() != MOUSE_MOVED) {
                log << e.toString() << " modifiers " << e.getModifiers() << std::endl;
            }
        }
        for (WatchedKey& key : watched) {
            if (isKeyDown(key.code) == key.down) continue;
            key.down = !key.down;
            log << (key.down ? "down " : "up ") << key.name << std::endl;
        }
        pause(5);
    }
}
