// qtbench: runs a benchmark program's body on a program thread beside the Qt
// event loop, as the application shell runs Main.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

/// Makes the application (offscreen unless a platform is chosen), runs `body`
/// on a second thread while the main thread serves Qt events, and ends the
/// process when `body` returns. Platform state is process-wide and never freed,
/// so static teardown is skipped.
[[noreturn]] inline void runBesideEventLoop(int& argc, char** argv,
                                            const std::function<void()>& setUp,
                                            const std::function<void()>& body) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    setUp();
    std::thread program([&] {
        body();
        std::fflush(stdout);
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    app.exec();
    program.join();
    std::_Exit(0);
}
