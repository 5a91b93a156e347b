// guithread-qt: the GUI-thread hand-off on Qt's event loop.
#include "guithread-qt.h"

#include "error.h"
#include "fontsahead-qt.h"
#include "forkedchild.h"
#include "foundationstate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

// The hand-off's steps, which the back end below gives the portable side.
namespace nuvik::qtguithread {

namespace {

using foundation::state;

// Qt's own locks are futexes inside uninstrumented libraries, which ThreadSanitizer
// cannot see. Posting under the hand-off mutex, and taking it first in the posted call,
// shows it the hand-off: all the poster did, the posted object included, happens before
// the call.
std::mutex& handOffMutex() {
    return state().handOffMutex;
}

// The thread that offered to make the application object when another first
// needs it (hostGuiOnDemand).
foundation::GuiHost& host() {
    return state().host;
}

// The display's server may go away at any moment: a write of this thread's
// that finds its connection closed must fail, so that Qt reports the lost
// display and ends the run with its status 1, rather than SIGPIPE ending it.
// The program's own threads keep the signal for their writes.
void keepLostDisplayFromSigpipe() {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
}

void makeApplication() {
    keepLostDisplayFromSigpipe();
    readFontConfigurationAhead();
    auto* application =
        new QApplication(state().guiArgc, state().guiArgv);  // lives until the process ends
    // Closing the graphics window quits through the shell, not through Qt.
    application->setQuitOnLastWindowClosed(false);
}

// Without a console the display is first needed when the program draws: with
// none, Qt would print its own notice and abort with a report of its frames.
// The program ends as an error before the wrapper does, with status 1.
void requireDisplayForGraphics() {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr || std::getenv("DISPLAY") != nullptr ||
        std::getenv("WAYLAND_DISPLAY") != nullptr) {
        return;
    }
    std::fflush(stdout);  // what the program printed stays before the message
    std::fputs(
        "Error: no display for the graphics window (DISPLAY is not set); set NUVIK_HEADLESS=1 "
        "to run without a display (graders, CI)\n",
        stderr);
    std::exit(1);
}

// Waiting is the point here: nothing of the GUI can be used before the
// application object exists, and the host does nothing else until asked.
void askHostForApplication() {
    std::unique_lock<std::mutex> lock(host().mutex);
    host().wanted = true;
    host().changed.notify_all();
    host().changed.wait(lock, [] { return host().made; });
}

}  // namespace

void hostGuiOnDemand(const std::function<void()>& startProgram,
                     const std::function<void()>& prepare) {
    state().hosted = true;
    startProgram();
    {
        std::unique_lock<std::mutex> lock(host().mutex);
        host().changed.wait(lock, [] { return host().wanted; });
        makeApplication();
        prepare();
        host().made = true;
        state().hostMade = true;
    }
    host().changed.notify_all();
    QApplication::exec();
}

void ensureGuiApplication() {
    // The GUI thread stayed in the parent: Qt's state here is a copy that no
    // thread serves, whose locks it may have held as the child was made.
    if (inForkedChild()) {
        error("fork: a forked child process has no windows; open and draw them in the parent",
              "the GUI thread stays in the parent process");
    }
    if (state().hosted) {
        if (!state().hostMade) {
            requireDisplayForGraphics();
            askHostForApplication();
        }
        return;
    }
    if (QCoreApplication::instance() != nullptr) return;
    makeApplication();
}

void runOnGuiThread(std::function<void()> fn) {
    // Nothing would ever run it (bringing the console forward, a timer):
    // the child's output reaches the console through its pipe all the same.
    if (inForkedChild()) return;
    ensureGuiApplication();
    std::lock_guard<std::mutex> posting(handOffMutex());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fn = std::move(fn)] {
            { std::lock_guard<std::mutex> seen(handOffMutex()); }
            fn();
        },
        Qt::QueuedConnection);
}

bool hasGuiApplication() {
    if (inForkedChild()) return false;
    // While a host makes it, Qt's own pointer to it is not safe to read.
    if (state().hosted) return state().hostMade;
    return QCoreApplication::instance() != nullptr;
}

bool isGuiThread() {
    if (!hasGuiApplication()) return false;
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

void haltGuiThread(int timeoutMs) {
    if (!hasGuiApplication() || isGuiThread()) return;
    struct Halt {
        std::mutex mutex;
        std::condition_variable changed;
        bool halted = false;
    };
    auto halt = std::make_shared<Halt>();
    runOnGuiThread([halt] {
        {
            std::lock_guard<std::mutex> lock(halt->mutex);
            halt->halted = true;
        }
        halt->changed.notify_all();
        while (true)
            pause();  // never serves another event; the process is ending
    });
    std::unique_lock<std::mutex> lock(halt->mutex);
    halt->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return halt->halted; });
}

void sleepMilliseconds(int ms) {
    if (ms <= 0) {
        if (isGuiThread()) QCoreApplication::processEvents();
        return;
    }
    if (!isGuiThread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    QDeadlineTimer deadline(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min<qint64>(2, deadline.remainingTime())));
    } while (!deadline.hasExpired());
}

}  // namespace nuvik::qtguithread

namespace nuvik {

namespace {

class QtGuiThreadBackend final : public GuiThreadBackend {
  public:
    void runOnGuiThread(std::function<void()> fn) override {
        qtguithread::runOnGuiThread(std::move(fn));
    }
    bool isGuiThread() override { return qtguithread::isGuiThread(); }
    bool hasGuiApplication() override { return qtguithread::hasGuiApplication(); }
    void ensureGuiApplication() override { qtguithread::ensureGuiApplication(); }
    void hostGuiOnDemand(const std::function<void()>& startProgram,
                         const std::function<void()>& prepare) override {
        qtguithread::hostGuiOnDemand(startProgram, prepare);
    }
    void haltGuiThread(int timeoutMs) override { qtguithread::haltGuiThread(timeoutMs); }
    void sleepMilliseconds(int ms) override { qtguithread::sleepMilliseconds(ms); }
};

}  // namespace

GuiThreadBackend& qtGuiThreadBackend() {
    static auto& backend = *new QtGuiThreadBackend;  // used until the process ends
    return backend;
}

}  // namespace nuvik
