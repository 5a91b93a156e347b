// gwindow-qt: the tests' view of the Qt graphics window's pixels and counts.
#include "gwindow-qt.h"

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

}  // namespace nuvik
