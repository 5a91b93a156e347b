// gwindow-qt: the tests' view of the Qt graphics window's pixels and counts.
#include "gwindow-qt.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "gbackend-qt.h"
#include "gplatform.h"  // osLock
#include "windowstate-qt.h"

namespace nuvik {

QImage bufferSnapshot() {
    std::lock_guard<std::recursive_timed_mutex> lock(graphics::state().osLock);
    gbackend::catchUpBuffer();
    return graphics::qtState().bufferImage.copy();
}

QImage windowSnapshot() {
    const QtWindowState& window = graphics::qtState();
    return window.widget != nullptr ? window.windowImage.copy() : QImage();
}

QWidget* graphicsWidget() {
    return graphics::qtState().widget;
}

int flushCount() {
    return graphics::qtState().flushes;
}

int paintCount() {
    return graphics::qtState().paints;
}

namespace {

// Blocks until `count` reaches `atLeast`, up to `limit`; true if it did.
bool waitForCount(const std::atomic<int>& count, std::condition_variable& changed, int atLeast,
                  std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(graphics::qtState().countsMutex);
    return changed.wait_for(lock, limit, [&] { return count >= atLeast; });
}

}  // namespace

bool waitForFlushCount(int atLeast, std::chrono::milliseconds limit) {
    return waitForCount(graphics::qtState().flushes, graphics::qtState().flushed, atLeast, limit);
}

bool waitForPaintCount(int atLeast, std::chrono::milliseconds limit) {
    return waitForCount(graphics::qtState().paints, graphics::qtState().painted, atLeast, limit);
}

}  // namespace nuvik
