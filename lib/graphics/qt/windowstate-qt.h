// windowstate-qt: the Qt graphics back end's state in one place: the buffer and
// the window's copy of it, the widget, its input sink and its counts, the fonts.
#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "windowinput-qt.h"

class QWidget;

namespace nuvik {

class QtCanvas;

/// The Qt back end's part of the graphics state, made on first use and never
/// destroyed as the module's own state is: the GUI thread may still flush
/// and paint while another thread runs the process's exit.
struct QtWindowState {
    /// Guarded by osLock: made on the program thread, read by the flush.
    QImage bufferImage;
    QtCanvas* bufferCanvas = nullptr;
    /// Guarded by osLock: a flush took the buffer's pixels, which now hold an older frame.
    bool bufferBehind = false;

    /// The window's copy of the buffer, with the painter's overlay: made beside
    /// the buffer, so that a failure to allocate it is reported on the program
    /// thread; written by the flush on the GUI thread under osLock, painted
    /// from by the widget, and read under osLock when the buffer catches up with it.
    QImage windowImage;
    /// Set once the window's image has been erased: before, the widget paints white.
    std::atomic<bool> windowImageErased{false};

    /// GUI thread only.
    QWidget* widget = nullptr;
    QtCanvas* windowCanvas = nullptr;
    /// Where input goes: set at start-up, before the widget exists.
    WindowInputSink inputSink;

    /// Flushes run and paints of the widget (any thread); after the first
    /// paint, the window is on the screen.
    std::atomic<int> flushes{0};
    std::atomic<int> paints{0};
    /// Told at each flush and at each paint, for threads that block until one
    /// has run: each count its own, so a paint wakes no thread waiting for a flush.
    std::mutex countsMutex;
    std::condition_variable flushed;
    std::condition_variable painted;

    // Fonts (fonts-qt.cpp): Qt's font database is asked by one thread at a
    // time; the family unknown names fall back to, found at the first look-up.
    std::mutex fontMutex;
    QString fallbackFamily;

    // Decoding (images-qt.cpp): what the decoders say is captured, one
    // decode at a time.
    std::mutex captureMutex;
    QtMessageHandler handlerBefore = nullptr;

    /// The text of the last flush, which the accessibility interfaces read
    /// (windowaccess-qt.cpp). GUI thread only.
    QString shownText;
};

namespace graphics {

/// The Qt back end's graphics state.
QtWindowState& qtState();

}  // namespace graphics

/// The buffer, level with the window's image, for reading under the offscreen lock.
const QImage& lockedBufferImage();

}  // namespace nuvik
