// guitest-main: runs the GoogleTest suite on a program thread beside the Qt event loop.
#include "guitest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace guitest {

void onGuiThread(const std::function<void()>& fn) {
    if (QThread::currentThread() == qApp->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

bool waitUntil(const std::function<bool()>& cond, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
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
