// gwindow-widget-qt: the graphics window's widget, the QImage buffer and the
// window's copy of it, and the screen metrics, on Qt.
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "canvas-qt.h"
#include "gbackend-qt.h"
#include "termination.h"  // terminateApp: closing the window quits, as Quit does
#include "guithread.h"
#include "windowicon-qt.h"
#include "windowinput-qt.h"
#include "windowstate-qt.h"

namespace nuvik {

namespace {

constexpr int kWindowTop = 60;

using graphics::qtState;

// Counts a flush or a paint under the counts' mutex, so that a thread blocked
// until the count moves cannot miss it.
void countAndTell(std::atomic<int>& count, std::condition_variable& changed) {
    {
        std::lock_guard<std::mutex> lock(qtState().countsMutex);
        count++;
    }
    changed.notify_all();
}

/// The graphics window: shows the image of the last flush and passes input on.
class GraphicsWidget : public QWidget {
  public:
    GraphicsWidget()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setMouseTracking(true);  // moves without a button are events too
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Qt shows the application's name for an empty title; the window starts with none.
        setWindowTitle(QStringLiteral(" "));
        nuvik::setProgramIcon(*this);
    }

  protected:
    // Only the asked-for part, so a flush of a few boxes paints only those.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (!qtState().windowImageErased) {
            painter.fillRect(event->rect(), Qt::white);
            countAndTell(qtState().paints, qtState().painted);
            return;
        }
        qreal ratio = qtState().windowImage.devicePixelRatio();
        for (const QRect& rect : event->region()) {
            QRectF source(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio,
                          rect.height() * ratio);
            painter.drawImage(QPointF(rect.topLeft()), qtState().windowImage, source);
        }
        countAndTell(qtState().paints, qtState().painted);
    }
    // Input goes straight to the sink the shell installed (until then, nowhere).
    void mousePressEvent(QMouseEvent* event) override { passMouseOn(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { passMouseOn(event); }
    void mouseMoveEvent(QMouseEvent* event) override { passMouseOn(event); }
    void keyPressEvent(QKeyEvent* event) override {
        if (auto key = qtState().inputSink.key) key(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (auto key = qtState().inputSink.key) key(event);
    }
    // Keys let go in another window send their releases there.
    void focusOutEvent(QFocusEvent* event) override {
        if (auto focusLoss = qtState().inputSink.focusLoss) focusLoss();
        QWidget::focusOutEvent(event);
    }
    // The window stays; closing it quits the application, as Quit does.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        terminateApp();
    }

  private:
    void passMouseOn(QMouseEvent* event) {
        if (auto mouse = qtState().inputSink.mouse) mouse(this, event);
    }
};

QScreen* primaryScreen() {
    ensureGuiApplication();
    return QGuiApplication::primaryScreen();
}

qreal screenPixelRatio() {
    QScreen* screen = primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// Null when the pixels cannot be allocated.
QImage makeImage(int width, int height, qreal ratio) {
    QImage image(static_cast<int>(std::ceil(width * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

// The device pixels of the window pixels in `box`, inside `image`.
QRect deviceRect(const QImage& image, const GPixelBox& box) {
    qreal ratio = image.devicePixelRatio();
    QRect rect(QPoint(static_cast<int>(std::floor(box.left * ratio)),
                      static_cast<int>(std::floor(box.top * ratio))),
               QPoint(static_cast<int>(std::ceil(box.right * ratio)) - 1,
                      static_cast<int>(std::ceil(box.bottom * ratio)) - 1));
    return rect.intersected(image.rect());
}

bool isWholeWindow(const std::vector<GPixelBox>& boxes) {
    QSize size = qtState().bufferImage.deviceIndependentSize().toSize();
    return boxes.size() == 1 && boxes[0] == GPixelBox{0, 0, size.width(), size.height()};
}

// A whole frame changes places instead of being copied: programs that clear
// and redraw every frame then never copy it, since the erase needs no old pixels.
void takeBufferPixels() {
    qtState().bufferImage.swap(qtState().windowImage);
    qtState().bufferCanvas->restart();
    qtState().bufferBehind = true;
}

// Copies the device pixels `rect` row by row between two images of one size and format.
void copyPixels(const QImage& from, const QRect& rect, QImage& to) {
    if (rect.isEmpty()) return;
    int bytesPerPixel = from.depth() / 8;
    size_t rowBytes = static_cast<size_t>(rect.width() * bytesPerPixel);
    size_t offset = static_cast<size_t>(rect.left() * bytesPerPixel);
    const uchar* source = from.constBits();
    uchar* target = to.bits();  // detaches once, not at every row
    auto stride = static_cast<size_t>(from.bytesPerLine());
    for (int y = rect.top(); y <= rect.bottom(); y++) {
        size_t start = static_cast<size_t>(y) * stride + offset;
        std::memcpy(target + start, source + start, rowBytes);
    }
}

}  // namespace

namespace graphics {

QtWindowState& qtState() {
    static QtWindowState& s = *new QtWindowState;
    return s;
}

}  // namespace graphics

void setWindowInputSink(WindowInputSink sink) {
    qtState().inputSink = sink;
}

namespace gbackend {

GCanvas* createBuffer(int width, int height) {
    qreal ratio = screenPixelRatio();
    QImage image = makeImage(width, height, ratio);
    QImage shown = makeImage(width, height, ratio);
    if (image.isNull() || shown.isNull()) return nullptr;
    qtState().bufferImage = std::move(image);
    qtState().windowImage = std::move(shown);
    qtState().bufferCanvas = new QtCanvas(&qtState().bufferImage);
    return qtState().bufferCanvas;
}

// Writing every pixel of both images takes about a millisecond, which the
// window's first showing on the GUI thread hides.
void eraseNewBuffer() {
    qtState().windowImage.fill(Qt::white);
    qtState().windowImageErased = true;
    qtState().bufferCanvas->erase();
}

void showWindow(int width, int height) {
    if (qtState().widget == nullptr) {
        makeWindowAccessible();
        qtState().widget = new GraphicsWidget;  // lives until the process ends
        qtState().widget->setGeometry(0, kWindowTop, width, height);
        qtState().widget->setFixedSize(width, height);
    }
    qtState().widget->show();
    qtState().widget->raise();
    qtState().widget->activateWindow();
    qtState().widget->setFocus();
}

void setWindowTitle(const std::string& title) {
    if (qtState().widget == nullptr) return;
    // An empty title would show the application's name instead.
    qtState().widget->setWindowTitle(title.empty() ? QStringLiteral(" ")
                                                   : QString::fromStdString(title));
}

bool windowShown() {
    return qtState().paints > 0;
}

bool copyToWindow(const std::vector<GPixelBox>& boxes, bool overlayFollows) {
    if (qtState().widget == nullptr) return false;
    QImage& image = qtState().windowImage;
    if (image.size() != qtState().bufferImage.size() ||
        image.format() != qtState().bufferImage.format()) {
        catchUpBuffer();
        image = qtState().bufferImage.copy();  // a deep copy: the buffer's painter keeps writing
        return true;
    }
    catchUpBuffer();
    if (!overlayFollows && isWholeWindow(boxes)) {
        takeBufferPixels();
        return true;
    }
    for (const GPixelBox& box : boxes)
        copyPixels(qtState().bufferImage, deviceRect(qtState().bufferImage, box), image);
    return true;
}

void catchUpBuffer(bool erasing) {
    if (!qtState().bufferBehind) return;
    qtState().bufferBehind = false;
    if (!erasing)
        copyPixels(qtState().windowImage, qtState().windowImage.rect(), qtState().bufferImage);
}

GCanvas* beginOverlay() {
    qtState().windowCanvas = new QtCanvas(&qtState().windowImage);
    return qtState().windowCanvas;
}

void showWindowBoxes(const std::vector<GPixelBox>& boxes) {
    delete qtState().windowCanvas;  // ends its painter, so the widget can paint the image
    qtState().windowCanvas = nullptr;
    countAndTell(qtState().flushes, qtState().flushed);
    if (qtState().widget == nullptr) return;
    QRegion region;
    for (const GPixelBox& box : boxes)
        region += QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    qtState().widget->repaint(region);
}

GScreenMetrics screenMetrics() {
    GScreenMetrics metrics;
    QScreen* screen = primaryScreen();
    if (screen == nullptr) return metrics;
    QRect geometry = screen->geometry();
    metrics.width = geometry.width();
    metrics.height = geometry.height();
    metrics.xResolution = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    metrics.yResolution = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    const QRect available = screen->availableGeometry().translated(-geometry.topLeft());
    metrics.available = {available.left(), available.top(), available.right() + 1,
                         available.bottom() + 1};
    return metrics;
}

}  // namespace gbackend

const QImage& lockedBufferImage() {
    gbackend::catchUpBuffer();
    return qtState().bufferImage;
}

}  // namespace nuvik
