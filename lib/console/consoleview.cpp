// consoleview: the console window's requests through the back end the shell
// set, and the null back end that stands in until then.
#include "consoleview.h"

#include "consolestate.h"
#include "platformloading.h"

namespace nuvik {

namespace {

class NullConsoleViewBackend final : public ConsoleViewBackend {
  public:
    bool exists() override { return false; }
    void attachPipes(int, int, int, int) override {}
    void detachPipes() override {}
    void setProps(int, int, int) override {}
    void setFrame(int, int, int, int) override {}
    void bringToFront(bool) override {}
    void programCompleted(const std::string&) override {}
};

ConsoleViewBackend& backend() {
    ConsoleViewBackend* chosen = console::state().viewBackend.load(std::memory_order_acquire);
    return chosen != nullptr ? *chosen : nullConsoleViewBackend();
}

// A console window is made only by the loaded platform: until it is loaded,
// the null back end's answers.
class OnDemandConsoleViewBackend final : public ConsoleViewBackend {
  public:
    bool exists() override { return current().exists(); }
    void attachPipes(int inputWrite, int outputRead, int errorRead, int recordRead) override {
        current().attachPipes(inputWrite, outputRead, errorRead, recordRead);
    }
    void detachPipes() override { current().detachPipes(); }
    void setProps(int pointSize, int width, int height) override {
        current().setProps(pointSize, width, height);
    }
    void setFrame(int x, int y, int width, int height) override {
        current().setFrame(x, y, width, height);
    }
    void bringToFront(bool focus) override { current().bringToFront(focus); }
    void programCompleted(const std::string& closingLine) override {
        current().programCompleted(closingLine);
    }

  private:
    static ConsoleViewBackend& current() {
        return platformLoaded() ? backend() : nullConsoleViewBackend();
    }
};

}  // namespace

ConsoleViewBackend& onDemandConsoleViewBackend() {
    static auto& backend = *new OnDemandConsoleViewBackend;  // used until the process ends
    return backend;
}

ConsoleViewBackend& nullConsoleViewBackend() {
    static auto& backend = *new NullConsoleViewBackend;  // used until the process ends
    return backend;
}

void setConsoleViewBackend(ConsoleViewBackend* chosen) {
    console::state().viewBackend.store(chosen, std::memory_order_release);
}

}  // namespace nuvik

namespace nuvik::consoleview {

bool exists() {
    return backend().exists();
}

void attachPipes(int inputWrite, int outputRead, int errorRead, int recordRead) {
    backend().attachPipes(inputWrite, outputRead, errorRead, recordRead);
}

void detachPipes() {
    backend().detachPipes();
}

void setProps(int pointSize, int width, int height) {
    backend().setProps(pointSize, width, height);
}

void setFrame(int x, int y, int width, int height) {
    backend().setFrame(x, y, width, height);
}

void bringToFront(bool focus) {
    backend().bringToFront(focus);
}

void programCompleted(const std::string& closingLine) {
    backend().programCompleted(closingLine);
}

}  // namespace nuvik::consoleview
