// images-qt: decoding image files with Qt's image readers (PNG, JPEG, GIF, BMP, ...).
#include "images-qt.h"

#include <QImageReader>

namespace nuvik::gbackend {

GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image) {
    QImageReader reader(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
    if (!reader.canRead()) return GDecodeStatus::UnknownFormat;
    QImage pixels = reader.read();
    if (pixels.isNull()) return GDecodeStatus::ReadFailed;
    // The buffer's painter draws this format without converting at every draw.
    pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    *image = std::make_shared<QtImageData>(std::move(pixels));
    return GDecodeStatus::Ok;
}

}  // namespace nuvik::gbackend
