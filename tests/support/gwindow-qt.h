// gwindow-qt: the Qt side of the graphics window, as the tests read its pixels and counts.
#pragma once

#include <QImage>

#include <chrono>

class QWidget;

namespace nuvik {

/// A deep copy of the offscreen buffer, taken under the offscreen lock (any thread).
QImage bufferSnapshot();

/// The window's image as the last flush left it (GUI thread).
QImage windowSnapshot();

/// The graphics window's widget, null until it has been shown (GUI thread).
QWidget* graphicsWidget();

/// The number of flushes run so far (any thread).
int flushCount();

/// The number of times the window's widget has painted (any thread).
int paintCount();

/// Blocks, off the GUI thread, until `atLeast` flushes have run, or for at
/// most `limit`; true if they have. The thread sleeps meanwhile: it leaves the
/// processor to the GUI thread and to other programs.
bool waitForFlushCount(int atLeast, std::chrono::milliseconds limit);

/// Blocks as waitForFlushCount does, until the widget has painted `atLeast` times.
bool waitForPaintCount(int atLeast, std::chrono::milliseconds limit);

}  // namespace nuvik
