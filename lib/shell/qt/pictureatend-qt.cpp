// pictureatend-qt: Qt's image writing made ready ahead of the save at exit.
#include "pictureatend.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

void nuvik::pictureatend::loadImageWritersAhead() {
    // One small PNG written into memory makes the writers' plugin loader and
    // the encoder's state, which every later write uses.
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QImageWriter(&bytes, "png").write(pixel);
    QImageWriter::supportedImageFormats();
}
