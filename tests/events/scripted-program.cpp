// scripted-program: small programs for scripted input's end-to-end tests;
// NUVIK_TEST_MAIN chooses what Main does.
//   bullseye  waits for a click, draws a bullseye there and saves bullseye.png
//   keys      prints each key event and what isKeyDown says, until q is typed
//   timeline  ten frames 100 ms apart: the events each frame found, the pointer
//   dialogue  reads a name, waits for a click, reads a number
//   follow    a paddle under getMouseX() for good (for real input under Xvfb)
//   flood     prints 2 MB of lines, then ends
//   flag-END  draws a flag, saves it as NUVIK_TEST_PICTURE names it (if set),
//             prints a line, then ends by END: return, exit (exit(3)), error,
//             crash or hang (a wait for a key that never comes)
#include <cstdlib>
#include <iostream>
#include <string>

#include "consoleinput.h"
#include "error.h"
#include "gevents.h"
#include "gwindow.h"

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int bullseye() {
    GWindow window(200, 120);
    std::cout << "Click the bullseye's place." << std::endl;
    GMouseEvent click;
    waitForClick(click);
    const double x = click.getX();
    const double y = click.getY();
    const char* rings[] = {"red", "white", "red"};
    for (int ring = 0; ring < 3; ++ring) {
        const double radius = 30 - 10 * ring;
        window.setColor(rings[ring]);
        window.fillOval(x - radius, y - radius, 2 * radius, 2 * radius);
    }
    window.saveWindowImage("bullseye.png");
    std::cout << "Saved a bullseye at (" << x << ", " << y << ")." << std::endl;
    return 0;
}

int keys() {
    GWindow window(100, 100);
    while (true) {
        GKeyEvent key;
        waitForEvent(key);
        std::cout << key.toString() << (isKeyDown(LEFT_ARROW_KEY) ? " LEFT held" : "") << std::endl;
        if (key.getEventType() == KEY_TYPED && key.getKey() == 'q') return 0;
    }
}

int timeline() {
    GWindow window(100, 100);
    for (int frame = 1; frame <= 10; ++frame) {
        pause(100);
        std::cout << "frame " << frame << ":";
        GEvent e;
        while (getNextEvent(e))
            std::cout << " " << e.toString();
        std::cout << " pointer (" << getMouseX() << ", " << getMouseY() << ")" << std::endl;
    }
    return 0;
}

int dialogue() {
    GWindow window(100, 100);
    const std::string name = getLine("Your name? ");
    std::cout << "Hello, " << name << ". Click when ready." << std::endl;
    GMouseEvent click;
    waitForClick(click);
    std::cout << "Clicked at " << click.getX() << ", " << click.getY() << "." << std::endl;
    const int age = getInteger("Your age? ");
    std::cout << "In ten years you will be " << age + 10 << "." << std::endl;
    return 0;
}

int follow() {
    GWindow window(300, 200);
    window.setWindowTitle("Paddle");
    std::cout << "Move the mouse." << std::endl;
    while (true) {
        window.setColor("white");
        window.fillRect(0, 170, 300, 20);
        if (getMouseX() >= 0) {
            window.setColor("blue");
            window.fillRect(getMouseX() - 20, 170, 40, 20);
        }
        pause(20);
    }
}

int flood() {
    const std::string line(99, 'x');
    for (int i = 0; i < 20000; ++i)
        std::cout << line << '\n';
    return 0;
}

int* nowhere = nullptr;

int flag(const std::string& end) {
    GWindow window(120, 80);
    window.setColor("#0055A4");
    window.fillRect(0, 0, 40, 80);
    window.setColor("#EF4135");
    window.fillRect(80, 0, 40, 80);
    if (const std::string picture = setting("NUVIK_TEST_PICTURE"); !picture.empty())
        window.saveWindowImage(picture);
    std::cout << "Drew the flag." << std::endl;
    if (end == "exit") std::exit(3);
    if (end == "error") error("the flag has no pole");
    if (end == "crash") return *nowhere;
    if (end == "hang") {
        std::cout << "Press a key." << std::endl;
        GKeyEvent key;
        waitForEvent(key);
    }
    return 0;
}

}  // namespace

int Main() {
    const std::string main = setting("NUVIK_TEST_MAIN");
    if (main == "bullseye") return bullseye();
    if (main == "keys") return keys();
    if (main == "timeline") return timeline();
    if (main == "dialogue") return dialogue();
    if (main == "follow") return follow();
    if (main == "flood") return flood();
    if (main.starts_with("flag-")) return flag(main.substr(5));
    std::cerr << "NUVIK_TEST_MAIN names no program: " << main << std::endl;
    return 1;
}
