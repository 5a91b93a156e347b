// pixels-qt: the buffer read back in window pixels, and written to image files
// through Qt's image writers.
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <memory>

#include "gbackend-qt.h"
#include "windowstate-qt.h"  // lockedBufferImage
#include "images-qt.h"       // QtImageData

namespace nuvik {

namespace {

// The device pixel whose centre lies at the centre of window pixel `index`:
// inside that window pixel's block at any ratio of 1 or more.
int devicePixel(int index, qreal ratio, int deviceSize) {
    const int device = static_cast<int>(std::floor((index + 0.5) * ratio));
    return std::clamp(device, 0, deviceSize - 1);
}

QImage inWindowPixels(const QImage& buffer) {
    const qreal ratio = buffer.devicePixelRatio();
    if (ratio == 1) return buffer.copy();
    const QSize size = buffer.deviceIndependentSize().toSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); y++) {
        const auto* from = reinterpret_cast<const QRgb*>(
            buffer.constScanLine(devicePixel(y, ratio, buffer.height())));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); x++)
            to[x] = from[devicePixel(x, ratio, buffer.width())];
    }
    return image;
}

// The format the name's suffix asks for, when Qt writes it; PNG otherwise.
QByteArray formatFor(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)) return suffix;
    return QByteArrayLiteral("png");
}

}  // namespace

namespace gbackend {

int bufferPixel(int x, int y) {
    const QImage& buffer = lockedBufferImage();
    const qreal ratio = buffer.devicePixelRatio();
    const QRgb pixel =
        buffer.pixel(devicePixel(x, ratio, buffer.width()), devicePixel(y, ratio, buffer.height()));
    return static_cast<int>(pixel & 0xFFFFFF);
}

std::shared_ptr<const GImageData> copyBuffer() {
    return std::make_shared<QtImageData>(inWindowPixels(lockedBufferImage()));
}

std::string writeImageFile(const GImageData& image, const std::string& path) {
    const QString name = QString::fromStdString(path);
    QSaveFile file(name);  // written beside the target, renamed over it when complete
    if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
    QImageWriter writer(&file, formatFor(name));
    if (!writer.write(static_cast<const QtImageData&>(image).pixels())) {
        file.cancelWriting();
        return writer.errorString().toStdString();
    }
    if (!file.commit()) return file.errorString().toStdString();
    return {};
}

}  // namespace gbackend

}  // namespace nuvik
