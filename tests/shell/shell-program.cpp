// shell-program: a program for the shell tests; NUVIK_TEST_MAIN chooses what
// its Main does, NUVIK_TEST_OUT names a file for what it reports.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "consolepriv.h"
#include "error.h"
#include "gwindow.h"
#include "shell.h"

using namespace nuvik;

namespace {

std::string mode() {
    const char* value = std::getenv("NUVIK_TEST_MAIN");
    return value != nullptr ? value : "";
}

void report(const std::string& text) {
    if (const char* path = std::getenv("NUVIK_TEST_OUT")) std::ofstream(path) << text;
}

struct OwnException {};

}  // namespace

int Main() {
    const std::string what = mode();
    std::cout << "running " << what << std::endl;
    if (what == "error") error("boom");
    if (what == "throw") throw OwnException{};
    if (what == "exit") std::exit(3);
    if (what == "where") {
        char cwd[PATH_MAX];
        report(std::string(getcwd(cwd, sizeof cwd)) + " " +
               std::to_string(consoleSettings().pointSize));
        terminateApp();
    }
    if (what == "quit-while-reading") {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            terminateApp();
        }).detach();
        std::string line;
        std::getline(std::cin, line);
        report("read returned");
        std::this_thread::sleep_for(std::chrono::seconds(60));
    }
    if (what == "graphics") {
        GWindow window(200, 100);
        window.fillRect(10, 10, 50, 50);
        pause(50);
    }
    if (what == "graphics-then-exit") {
        GWindow window(200, 100);
        window.fillRect(10, 10, 50, 50);
        pause(50);
        std::cout << "leaving" << std::endl;
        std::exit(4);
    }
    if (what == "graphics-exit") {
        GWindow window(200, 100);
        window.fillRect(10, 10, 50, 50);
        pause(50);
        exitGraphics();
        // The window check ends the process once quitting has begun.
        for (int i = 0; i < 1000; ++i) {
            window.fillRect(0, 0, 10, 10);
            pause(10);
        }
        report("still running");
    }
    return 5;
}
