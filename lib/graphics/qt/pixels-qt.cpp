// pixels-qt: the buffer read back in window pixels, and written to image files
// through Qt's image writers.
#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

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

// The format the name's suffix asks for, PNG for a name without one; empty
// when Qt writes no such format.
QByteArray formatFor(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty()) return QByteArrayLiteral("png");
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

std::string formatsWritten() {
    std::string list;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        list += (list.empty() ? "" : ", ") + format.toStdString();
    return list;
}

// Writes `bytes` to a new file beside `path` and renames it over `path`, so the
// file appears whole or not at all. Empty on success, else the system's words
// ("No space left on device"); Qt's file classes take a short write for success.
std::string replaceFileWith(const std::string& path, const QByteArray& bytes) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; attempt++) {
        temporary = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) return std::strerror(errno);
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    int failure = 0;
    while (left > 0 && failure == 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failure = written < 0 ? errno : ENOSPC;
            break;
        }
        data += written;
        left -= written;
    }
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return std::strerror(failure);
    }
    return {};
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

std::shared_ptr<const GImageData> imageOfPixels(int width, int height, const uint32_t* argb) {
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return nullptr;
    const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>(width);
    for (int y = 0; y < height; y++)
        std::memcpy(image.scanLine(y), argb + static_cast<size_t>(y) * width, rowBytes);
    image.convertTo(QImage::Format_ARGB32_Premultiplied);  // as decoded images are kept
    return std::make_shared<QtImageData>(std::move(image));
}

std::string writeImageFile(const GImageData& image, const std::string& path) {
    const QString name = QString::fromStdString(path);
    const QByteArray format = formatFor(name);
    if (format.isEmpty()) {
        return "no image files of that suffix can be written; the formats written are " +
               formatsWritten();
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(static_cast<const QtImageData&>(image).pixels()))
        return writer.errorString().toStdString();
    return replaceFileWith(path, encoded);
}

}  // namespace gbackend

}  // namespace nuvik
