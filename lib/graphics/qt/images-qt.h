// images-qt: decoded image pixels as the Qt back end keeps them.
#pragma once

#include <QImage>

#include <cstring>

#include "gbackend.h"

namespace nuvik {

/// An image file's pixels, in a format QPainter draws fast.
class QtImageData : public GImageData {
  public:
    explicit QtImageData(QImage pixels) : image(std::move(pixels)) {}

    int width() const override { return image.width(); }
    int height() const override { return image.height(); }

    void copyPixels(uint32_t* argb) const override {
        const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>(straight.width());
        for (int y = 0; y < straight.height(); y++) {
            std::memcpy(argb + static_cast<size_t>(y) * static_cast<size_t>(straight.width()),
                        straight.constScanLine(y), rowBytes);
        }
    }

    /// The pixels.
    const QImage& pixels() const { return image; }

  private:
    QImage image;
};

}  // namespace nuvik
