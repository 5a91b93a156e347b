// guitest-main: runs the GoogleTest suite on a program thread beside the Qt event loop.
#include "guitest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "testtime.h"

namespace guitest {

namespace {

// Qt's queue and its blocking calls use futexes inside uninstrumented libraries, which
// ThreadSanitizer cannot see. Posting under a mutex the call takes first, and waiting on a
// condition variable, show it the hand-off both ways.
std::mutex handOffMutex;

struct PendingCall {
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
};

}  // namespace

void onGuiThread(const std::function<void()>& fn) {
    if (QThread::currentThread() == qApp->thread()) {
        fn();
        return;
    }
    auto call = std::make_shared<PendingCall>();
    {
        std::lock_guard<std::mutex> posting(handOffMutex);
        QMetaObject::invokeMethod(
            qApp,
            [&fn, call] {
                { std::lock_guard<std::mutex> seen(handOffMutex); }
                fn();
                std::lock_guard<std::mutex> lock(call->mutex);
                call->finished = true;
                call->finishedChanged.notify_one();
            },
            Qt::QueuedConnection);
    }
    std::unique_lock<std::mutex> lock(call->mutex);
    call->finishedChanged.wait(lock, [&] { return call->finished; });
}

bool waitUntil(const std::function<bool()>& cond, int ms) {
    auto deadline =
        std::chrono::steady_clock::now() + testtime::scaled(std::chrono::milliseconds(ms));
    bool ok = false;
    while (true) {
        onGuiThread([&] { ok = cond(); });
        if (ok || std::chrono::steady_clock::now() >= deadline) return ok;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace guitest

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int result = 0;
    std::thread program([&] {
        result = RUN_ALL_TESTS();
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    app.exec();
    program.join();
    // Platform state is process-wide and never freed; skip static teardown.
    std::_Exit(result);
}
