// pixels: the buffer's and the window's pixels read back in window pixels.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <set>
#include <utility>

#include "graphics-test.h"
#include "guitest.h"
#include "gwindow-qt.h"

/// Marks a window pixel whose device pixels differ (an edge drawn at device resolution).
constexpr int kMixedPixel = -2;

/// The colour 0xRRGGBB of window pixel (x, y), or kMixedPixel when its block is not uniform.
inline int windowPixel(const QImage& image, int x, int y) {
    int ratio = static_cast<int>(image.devicePixelRatio());
    int colour = -1;
    for (int dy = 0; dy < ratio; dy++) {
        for (int dx = 0; dx < ratio; dx++) {
            int device = static_cast<int>(image.pixel(x * ratio + dx, y * ratio + dy) & 0xFFFFFF);
            if (colour == -1) colour = device;
            if (device != colour) return kMixedPixel;
        }
    }
    return colour;
}

using PixelSet = std::set<std::pair<int, int>>;

/// Every window pixel of the image that is not entirely white, as (x, y).
inline PixelSet paintedPixels(const QImage& image) {
    PixelSet painted;
    int ratio = static_cast<int>(image.devicePixelRatio());
    for (int y = 0; y < image.height() / ratio; y++) {
        for (int x = 0; x < image.width() / ratio; x++) {
            if (windowPixel(image, x, y) != 0xFFFFFF) painted.insert({x, y});
        }
    }
    return painted;
}

/// The pixels of the columns left..right and rows top..bottom, ends included.
inline PixelSet pixelBlock(int left, int top, int right, int bottom) {
    PixelSet block;
    for (int y = top; y <= bottom; y++) {
        for (int x = left; x <= right; x++)
            block.insert({x, y});
    }
    return block;
}

/// The image's device pixels in one format, at ratio 1, for comparing two images.
inline QImage asPixels(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

/// Device pixels that differ between two images, and the box around them.
struct PixelDifference {
    int pixels = 0;
    QRect box;
};

/// The device pixels of `a` and `b` that differ (all of them when their sizes differ).
inline PixelDifference differingPixels(const QImage& a, const QImage& b) {
    QImage first = asPixels(a);
    QImage second = asPixels(b);
    if (first.size() != second.size()) return {first.width() * first.height() + 1, first.rect()};
    PixelDifference difference;
    for (int y = 0; y < first.height(); y++) {
        const auto* one = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* other = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); x++) {
            if ((one[x] & 0xFFFFFF) == (other[x] & 0xFFFFFF)) continue;
            difference.pixels++;
            difference.box |= QRect(x, y, 1, 1);
        }
    }
    return difference;
}

/**
 * GUI thread: the device pixels where what the screen shows of the graphics
 * window differs from `expected`. Above ratio 1 Qt's offscreen screen keeps as
 * many device pixels as the window has window pixels: its top-left part, which
 * is compared alone.
 */
inline PixelDifference screenDifference(const QImage& expected) {
    QWidget* widget = nuvik::graphicsWidget();
    QImage shown = asPixels(widget->screen()->grabWindow(widget->winId()).toImage());
    return differingPixels(shown, asPixels(expected).copy(QRect(QPoint(0, 0), shown.size())));
}

/// The offscreen buffer now.
inline QImage buffer() {
    return nuvik::bufferSnapshot();
}

/// The window's image after at least `count` flushes in all, or a null image on timeout.
inline QImage windowAfterFlushes(int count) {
    if (!guitest::waitUntil([&] { return nuvik::flushCount() >= count; })) return QImage();
    QImage image;
    guitest::onGuiThread([&] { image = nuvik::windowSnapshot(); });
    return image;
}
