// guithread-web: the GUI-thread hand-off in the browser, where the GUI thread
// is the page's main thread and Main runs on a pthread beside it.
#include "guithread-web.h"

#include <emscripten/em_asm.h>     // the page's timer
#include <emscripten/threading.h>  // emscripten_async_run_in_main_runtime_thread

#include <chrono>
#include <cstdint>
#include <thread>

// The hand-off's steps, which the back end below gives the portable side.
namespace nuvik::webguithread {

namespace {

// Runs on the page's main thread: the posted function, then its storage freed.
void runPosted(void* posted) {
    auto* fn = static_cast<std::function<void()>*>(posted);
    (*fn)();
    delete fn;
}

// Main thread, among the calls other threads queue for it (their reads and
// writes of files among them): the posted function goes to the page's event
// loop as a task of its own. Run here, a function that waits for a lock (the
// flush, for the buffer's) would keep the queue from the thread holding it,
// which may be waiting in that queue for a file.
// The page's own timer, not the runtime's: the runtime's ends the runtime
// after any callback on this thread, which runs no Main to keep it alive.
void runAsTask(void* posted) {
    // clang-format off
    EM_ASM({ setTimeout(() => wasmTable.get($0)($1), 0); },
           reinterpret_cast<std::uintptr_t>(&runPosted), posted);
    // clang-format on
}

}  // namespace

void runOnGuiThread(std::function<void()> fn) {
    auto* posted = new std::function<void()>(std::move(fn));
    if (emscripten_is_main_browser_thread()) {
        runAsTask(posted);  // later, as a post is: the caller may hold what the function takes
        return;
    }
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, runAsTask, posted);
}

bool isGuiThread() {
    return emscripten_is_main_browser_thread();
}

// The page exists before the program starts.
bool hasGuiApplication() {
    return true;
}

void ensureGuiApplication() {}

void hostGuiOnDemand(const std::function<void()>& startProgram, const std::function<void()>&) {
    startProgram();
}

// The page's main thread is never stopped: the runtime's exit ends both.
void haltGuiThread(int) {}

// The page's main thread must not block: it serves its events by returning.
void sleepMilliseconds(int ms) {
    if (ms <= 0 || isGuiThread()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace nuvik::webguithread

namespace nuvik {

namespace {

class WebGuiThreadBackend final : public GuiThreadBackend {
  public:
    void runOnGuiThread(std::function<void()> fn) override {
        webguithread::runOnGuiThread(std::move(fn));
    }
    bool isGuiThread() override { return webguithread::isGuiThread(); }
    bool hasGuiApplication() override { return webguithread::hasGuiApplication(); }
    void ensureGuiApplication() override { webguithread::ensureGuiApplication(); }
    void hostGuiOnDemand(const std::function<void()>& startProgram,
                         const std::function<void()>& prepare) override {
        webguithread::hostGuiOnDemand(startProgram, prepare);
    }
    void haltGuiThread(int timeoutMs) override { webguithread::haltGuiThread(timeoutMs); }
    void sleepMilliseconds(int ms) override { webguithread::sleepMilliseconds(ms); }
};

}  // namespace

GuiThreadBackend& webGuiThreadBackend() {
    static auto& backend = *new WebGuiThreadBackend;  // used until the process ends
    return backend;
}

}  // namespace nuvik
