// gwindow-qt: the tests' view of the Qt graphics window's pixels and counts.
#include "gwindow-qt.h"

#include <mutex>

#include "gbackend-qt.h"
#include "gplatform.h"  // osLock
#include "windowstate-qt.h"

namespace nuvik {

QImage bufferSnapshot() {
    std::lock_guard<std::recursive_timed_mutex> lock(gplatform::platform().osLock);
    gbackend::catchUpBuffer();
    return qtWindowState().bufferImage.copy();
}

QImage windowSnapshot() {
    const QtWindowState& window = qtWindowState();
    return window.widget != nullptr ? window.windowImage.copy() : QImage();
}

QWidget* graphicsWidget() {
    return qtWindowState().widget;
}

int flushCount() {
    return qtWindowState().flushes;
}

int paintCount() {
    return qtWindowState().paints;
}

}  // namespace nuvik
