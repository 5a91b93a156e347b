// console-web: the standard streams in the browser. Output and error reach
// the page's console element through the runtime's descriptors 1 and 2 (the
// page's script receives their bytes); std::cin reads the lines the page's
// console sends, waiting on the program thread until one comes.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

#include "console.h"
#include "consolehandoff.h"
#include "consolepriv.h"
#include "consolestate.h"
#include "consoleview.h"
#include "consoleview-web.h"
#include "termination.h"  // terminateApp

using namespace nuvik;

namespace {

// The lines the page's console sent while a read waited, oldest first; an
// end-of-input byte stands for Ctrl+D.
struct TypedInput {
    std::mutex lock;
    std::condition_variable arrived;
    std::string unread;
};

TypedInput& typed() {
    static TypedInput& input = *new TypedInput;  // used until the process ends
    return input;
}

// Blocks the program thread until the user sends something, then moves up
// to n bytes into buf; 0 is an end of input.
std::size_t readTypedInput(char* buf, std::size_t n) {
    nuvik::ReadWaiting waiting;  // before the prompt shows, so an answer to it is never dropped
    std::fflush(stdout);         // a prompt without a line end must be visible before we block
    nuvik::consoleview::bringToFront(true);
    if (auto hook = console::state().beforeReadHook.load()) hook();
    std::unique_lock<std::mutex> hold(typed().lock);
    typed().arrived.wait(hold, [] { return !typed().unread.empty(); });
    return takeUntilEndOfInput(typed().unread, buf, n);
}

// std::cin's buffer: a console's end of input is one Ctrl+D, so once the
// program has cleared std::cin's state its next read waits for the user again.
class ConsoleInputBuffer : public std::streambuf {
  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::size_t count = readTypedInput(chunk, sizeof chunk);
        if (count == 0) return traits_type::eof();
        setg(chunk, chunk, chunk + count);
        return traits_type::to_int_type(*gptr());
    }

  private:
    char chunk[1024];
};

}  // namespace

bool nuvik::connectConsoleToStdio() {
    // Line-buffered like a terminal, so each finished line shows at once.
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::cin.rdbuf(
        new ConsoleInputBuffer);  // never destroyed: std::cin reads through it to the end
    return true;
}

// The runtime's stdio keeps its buffer to itself; the report after a failure
// follows whatever output was flushed.
std::string nuvik::takeUnflushedOutput() {
    return "";
}

void nuvik::writeUnflushedOutput(int) {}

// The page's console starts a report's own line itself (kStartOwnLine).
bool nuvik::outputLineOpenBeforeErrors() {
    return false;
}

void nuvik::closeConsolePipes() {}

std::string nuvik::userHomeDirectory() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

// The page has no console font file.
std::optional<std::string> nuvik::readConsoleFontFile(const std::string&) {
    return std::nullopt;
}

void nuvik::applyConsoleFontFile() {}

/// Main thread, called by the page's console on Return with the typed line
/// and its line end: 1 when a waiting read takes it, 0 when the program is not
/// reading (the line is dropped, and the page greys it), 2 when the program
/// has finished and the Return ends the run.
extern "C" int nuvik_web_console_line(const char* line) {
    if (nuvik::webconsoleview::programHasCompleted()) {
        terminateApp();
        return 2;
    }
    if (!nuvik::programIsReading()) return 0;
    {
        std::lock_guard<std::mutex> hold(typed().lock);
        typed().unread += line;
    }
    typed().arrived.notify_all();
    return 1;
}

/// Main thread: Ctrl+D on an empty line ends one read with end of file.
extern "C" int nuvik_web_console_end() {
    if (!nuvik::programIsReading()) return 0;
    {
        std::lock_guard<std::mutex> hold(typed().lock);
        typed().unread += kEndOfInputByte;
    }
    typed().arrived.notify_all();
    return 1;
}
