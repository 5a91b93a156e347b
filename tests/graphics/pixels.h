// pixels: the buffer's and the window's pixels read back in window pixels.
#pragma once

#include <QImage>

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
