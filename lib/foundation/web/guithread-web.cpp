// guithread-web: the GUI-thread hand-off in the browser, where the GUI thread
// is the page's main thread and Main runs on a pthread beside it.
#include "guithread.h"

#include <emscripten/threading.h>  // emscripten_async_run_in_main_runtime_thread

#include <chrono>
#include <thread>

namespace nuvik {

namespace {

// Runs on the page's main thread: the posted function, then its storage freed.
void runPosted(void* posted) {
    auto* fn = static_cast<std::function<void()>*>(posted);
    (*fn)();
    delete fn;
}

}  // namespace

void runOnGuiThread(std::function<void()> fn) {
    auto* posted = new std::function<void()>(std::move(fn));
    if (emscripten_is_main_browser_thread()) {
        // Later, as a post is: the caller may hold what the function takes.
        emscripten_async_call(runPosted, posted, 0);
        return;
    }
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, runPosted, posted);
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

}  // namespace nuvik
