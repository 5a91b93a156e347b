// guithread: the GUI thread's hand-off through the back end the shell set,
// and the null back end that stands in until then.
#include "guithread.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "error.h"
#include "forkedchild.h"
#include "foundationstate.h"
#include "platformloading.h"

namespace nuvik {

namespace {

class NullGuiThreadBackend final : public GuiThreadBackend {
  public:
    void runOnGuiThread(std::function<void()> fn) override { fn(); }
    bool isGuiThread() override { return false; }
    bool hasGuiApplication() override { return false; }
    void ensureGuiApplication() override {}
    // No GUI is ever made: the program's thread ends the process.
    void hostGuiOnDemand(const std::function<void()>& startProgram,
                         const std::function<void()>&) override {
        startProgram();
        while (true)
            pause();
    }
    void haltGuiThread(int) override {}
    void sleepMilliseconds(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

// Before main the shell has not chosen the platform, nor made the GUI
// thread: a global object that would start the GUI cannot yet.
void refuseBeforeMain() {
    if (foundation::beforeMain()) {
        error(
            "the graphics window, timers, sounds and console start with the program: use them "
            "in Main or in the functions it calls, not in the making of a global object");
    }
}

GuiThreadBackend& backend() {
    GuiThreadBackend* chosen = foundation::state().guiThreadBackend.load(std::memory_order_acquire);
    return chosen != nullptr ? *chosen : nullGuiThreadBackend();
}

// Each call that needs the GUI loads the platform, which puts its own back
// end in the seam, and goes on there.
class OnDemandGuiThreadBackend final : public GuiThreadBackend {
  public:
    void runOnGuiThread(std::function<void()> fn) override {
        if (!platformLoaded() && inForkedChild()) return;  // no GUI thread would run it
        loadPlatform();
        backend().runOnGuiThread(std::move(fn));
    }
    bool isGuiThread() override { return platformLoaded() && backend().isGuiThread(); }
    bool hasGuiApplication() override { return platformLoaded() && backend().hasGuiApplication(); }
    void ensureGuiApplication() override {
        loadPlatform();
        backend().ensureGuiApplication();
    }
    // As the platform's host: it makes the application object once another
    // thread asks for it, so the platform is loaded only then.
    void hostGuiOnDemand(const std::function<void()>& startProgram,
                         const std::function<void()>& prepare) override {
        foundation::GuiHost& host = foundation::state().host;
        foundation::state().hosted = true;
        startProgram();
        {
            std::unique_lock<std::mutex> lock(host.mutex);
            host.changed.wait(lock, [&host] { return host.wanted; });
        }
        loadPlatform();
        backend().hostGuiOnDemand([] {}, prepare);
    }
    void haltGuiThread(int timeoutMs) override {
        if (platformLoaded()) backend().haltGuiThread(timeoutMs);
    }
    void sleepMilliseconds(int ms) override {
        if (platformLoaded()) {
            backend().sleepMilliseconds(ms);
        } else if (ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
};

}  // namespace

GuiThreadBackend& onDemandGuiThreadBackend() {
    static auto& backend = *new OnDemandGuiThreadBackend;  // used until the process ends
    return backend;
}

GuiThreadBackend& nullGuiThreadBackend() {
    static auto& backend = *new NullGuiThreadBackend;  // used until the process ends
    return backend;
}

void setGuiThreadBackend(GuiThreadBackend* chosen) {
    foundation::state().guiThreadBackend.store(chosen, std::memory_order_release);
}

void runOnGuiThread(std::function<void()> fn) {
    refuseBeforeMain();
    backend().runOnGuiThread(std::move(fn));
}

bool isGuiThread() {
    return backend().isGuiThread();
}

bool hasGuiApplication() {
    return backend().hasGuiApplication();
}

void ensureGuiApplication() {
    refuseBeforeMain();
    backend().ensureGuiApplication();
}

void hostGuiOnDemand(const std::function<void()>& startProgram,
                     const std::function<void()>& prepare) {
    backend().hostGuiOnDemand(startProgram, prepare);
}

void haltGuiThread(int timeoutMs) {
    backend().haltGuiThread(timeoutMs);
}

void sleepMilliseconds(int ms) {
    backend().sleepMilliseconds(ms);
}

}  // namespace nuvik
