// shell-program: a program for the shell tests; NUVIK_TEST_MAIN chooses what
// its Main does, NUVIK_TEST_OUT names a file for what it reports.
#include <sys/wait.h>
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
#include "programexit.h"
#include "shell.h"

using namespace nuvik;

namespace {

// An unset variable is read as the empty string, because a std::string must not be built from a
// null pointer. That value matches no branch, so Main then just returns 5.
std::string mode() {
    const char* value = std::getenv("NUVIK_TEST_MAIN");
    return value != nullptr ? value : "";
}

// Each call truncates the file, so the last report is the one that remains. The temporary stream
// closes at the end of the statement, which writes the text out before a TerminateApp that
// follows.
void report(const std::string& text) {
    if (const char* path = std::getenv("NUVIK_TEST_OUT")) std::ofstream(path) << text;
}

// Has no base class, so a handler for std::exception does not catch it.
struct OwnException {};

// In the console an exit waits for the user to quit; this quits for them once
// it waits, as Return would.
void quitOnceExitIsHeld() {
    std::thread([] {
        while (!programexit::exitHeld())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        TerminateApp();
    }).detach();
}

// Forks a child that runs `child`; in the child, returns what it returns, for
// Main to return. In the parent, reports the status the child ended with, as
// "child 5", and returns -1.
template <typename Child>
int reportForkedChild(Child child) {
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) return child();
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return 2;
    std::cout << "child " << (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status))
              << std::endl;
    report(std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
    return -1;
}

}  // namespace

int Main() {
    const std::string what = mode();
    std::cout << "running " << what << std::endl;
    if (what == "error") error("boom");
    if (what == "throw") throw OwnException{};
    if (what == "exit") {
        quitOnceExitIsHeld();
        std::exit(3);
    }
    if (what == "exit-in-console") {
        std::cout << "Line one" << std::endl;
        std::exit(3);
    }
    // A forked child returns from Main, or calls exit, or opens a window; the
    // parent reports its status and quits.
    if (what.rfind("fork-", 0) == 0) {
        int childResult = reportForkedChild([&what]() -> int {
            if (what == "fork-exit") std::exit(6);
            if (what == "fork-window") {
                try {
                    GWindow window(100, 100);
                } catch (ErrorException& ex) {
                    std::cout << ex.getMessage() << std::endl;
                    return 7;
                }
                return 0;
            }
            std::cout << "child runs" << std::endl;
            return 5;
        });
        if (childResult >= 0) return childResult;
        TerminateApp();
    }
    if (what == "where") {
        char cwd[PATH_MAX];
        report(std::string(getcwd(cwd, sizeof cwd)) + " " +
               std::to_string(consoleSettings().pointSize));
        TerminateApp();
    }
    if (what == "quit-while-reading") {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            TerminateApp();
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
        quitOnceExitIsHeld();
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
