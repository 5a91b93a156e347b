// gwindow-qt: the Qt side of the graphics window, for the tests that read its pixels.
#pragma once

#include <QImage>

class QWidget;

namespace nuvik {

/// A deep copy of the offscreen buffer, taken under the offscreen lock (any thread).
QImage bufferSnapshot();

/// The offscreen buffer itself, level with the window's image (caller holds the offscreen lock).
const QImage& lockedBufferImage();

/// The window's image as the last flush left it (GUI thread).
QImage windowSnapshot();

/// The graphics window's widget, null until it has been shown (GUI thread).
QWidget* graphicsWidget();

/// The number of flushes run so far (any thread).
int flushCount();

/// The number of times the window's widget has painted (any thread).
int paintCount();

}  // namespace nuvik
