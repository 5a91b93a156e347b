// guithread-qt: the GUI-thread hand-off on Qt's event loop.
#include "guithread.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <mutex>
#include <thread>

namespace nuvik {

namespace {

// Qt's own locks are futexes inside uninstrumented libraries, which ThreadSanitizer
// cannot see. Posting under this mutex, and taking it first in the posted call, shows it
// the hand-off: all the poster did, the posted object included, happens before the call.
std::mutex handOffMutex;

}  // namespace

void ensureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "nuvik";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the process ends
}

void runOnGuiThread(std::function<void()> fn) {
    ensureGuiApplication();
    std::lock_guard<std::mutex> posting(handOffMutex);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fn = std::move(fn)] {
            { std::lock_guard<std::mutex> seen(handOffMutex); }
            fn();
        },
        Qt::QueuedConnection);
}

bool hasGuiApplication() {
    return QCoreApplication::instance() != nullptr;
}

bool isGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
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

}  // namespace nuvik
