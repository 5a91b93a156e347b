// consoleview-web: the console window in the browser, the page's element
// #nuvik-console, which the page's script keeps; this side hands it its
// settings and the program's end, on the page's main thread.
#include <iostream>
#include <emscripten/em_asm.h>  // the page's console, on the main thread

#include <atomic>

#include "consoleview-web.h"
#include "consoleviewbackend-web.h"
#include "guithread.h"

// The requests' steps, which the back end below gives the portable side.
namespace nuvik::webconsoleview {

namespace {

std::atomic<bool> completed{false};

}  // namespace

bool exists() {
    return true;
}

// The page's console reads no pipes: its streams are the runtime's descriptors.
void attachPipes(int, int, int, int) {}

void detachPipes() {}

void setProps(int pointSize, int width, int height) {
    runOnGuiThread([pointSize, width, height] {
        // clang-format off
        EM_ASM({ Module.nuvik.console.setProps($0, $1, $2); }, pointSize, width, height);
        // clang-format on
    });
}

// The page lays its elements out itself.
void setFrame(int, int, int, int) {}

void bringToFront(bool focus) {
    if (!focus) return;
    runOnGuiThread([] {
        // clang-format off
        EM_ASM({ Module.nuvik.console.focus(); });
        // clang-format on
    });
}

// Finished first, so a Return typed as the line appears ends the run
// rather than being taken for input nobody reads.
void programCompleted(const std::string& closingLine) {
    completed = true;
    std::cout << closingLine << std::flush;
    runOnGuiThread([] {
        // clang-format off
        EM_ASM({ Module.nuvik.console.programCompleted(); });
        // clang-format on
    });
}

bool programHasCompleted() {
    return completed;
}

}  // namespace nuvik::webconsoleview

namespace {

using namespace nuvik;

class WebConsoleViewBackend final : public ConsoleViewBackend {
  public:
    bool exists() override { return webconsoleview::exists(); }
    void attachPipes(int inputWrite, int outputRead, int errorRead, int recordRead) override {
        webconsoleview::attachPipes(inputWrite, outputRead, errorRead, recordRead);
    }
    void detachPipes() override { webconsoleview::detachPipes(); }
    void setProps(int pointSize, int width, int height) override {
        webconsoleview::setProps(pointSize, width, height);
    }
    void setFrame(int x, int y, int width, int height) override {
        webconsoleview::setFrame(x, y, width, height);
    }
    void bringToFront(bool focus) override { webconsoleview::bringToFront(focus); }
    void programCompleted(const std::string& closingLine) override {
        webconsoleview::programCompleted(closingLine);
    }
};

}  // namespace

nuvik::ConsoleViewBackend& nuvik::webConsoleViewBackend() {
    static auto& backend = *new WebConsoleViewBackend;  // used until the process ends
    return backend;
}
