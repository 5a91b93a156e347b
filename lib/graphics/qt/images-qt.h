// images-qt: decoded image pixels as the Qt back end keeps them.
#pragma once

#include <QImage>

#include "gbackend.h"

namespace nuvik {

/// An image file's pixels, in a format QPainter draws fast.
class QtImageData : public GImageData {
  public:
    explicit QtImageData(QImage pixels) : image(std::move(pixels)) {}

    int width() const override { return image.width(); }
    int height() const override { return image.height(); }

    /// The pixels.
    const QImage& pixels() const { return image; }

  private:
    QImage image;
};

}  // namespace nuvik
