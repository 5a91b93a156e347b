// images-qt: decoding image files with Qt's image readers (PNG, JPEG, GIF, BMP,
// WebP, TIFF, ...), and with stb_image where Qt's readers fall short (TGA, 16-bit
// PNGs with a transparent colour).
#include "images-qt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "openfile.h"  // openWithoutWaiting: a FIFO is refused, not waited on
#include "gbackend-qt.h"
#include "stbdecode-qt.h"

namespace nuvik::gbackend {

namespace {

// Readers that claim files on a few header bytes only: when one of them
// fails on a file not named for its format, the file was never of that format.
bool claimsOnLittle(const QByteArray& format) {
    return format == "ico" || format == "cur" || format == "tga" || format == "wbmp";
}

// Reads the file whole. A FIFO or a device is refused before anything waits
// on it: the file is opened without blocking and checked first.
GDecodeStatus readRegularFile(const std::string& path, QByteArray* bytes) {
    struct stat info {};
    const int fd = nuvik::openWithoutWaiting(path, &info);
    if (fd < 0) return GDecodeStatus::ReadFailed;
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return GDecodeStatus::NotRegularFile;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return GDecodeStatus::ReadFailed;
    }
    *bytes = file.readAll();
    return GDecodeStatus::Ok;
}

// Qt's reading: the reader the file's suffix names first, then whichever
// claims the content; EXIF orientation applied, so the size is the size as shown.
QImage readWithQt(const QByteArray& bytes, const QByteArray& suffix, QByteArray* claimedBy) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, suffix);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return QImage();
    // The reader that claims the content; the suffix's, when only it takes the file.
    *claimedBy = QImageReader::imageFormat(&buffer);
    if (claimedBy->isEmpty()) *claimedBy = suffix;
    return reader.read();
}

}  // namespace

GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image) {
    QByteArray bytes;
    GDecodeStatus status = readRegularFile(path, &bytes);
    if (status != GDecodeStatus::Ok) return status;
    QByteArray suffix =
        QFileInfo(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())))
            .suffix()
            .toLower()
            .toLatin1();
    QByteArray claimedBy;
    QImage pixels;
    if (!isSixteenBitPngWithTransparentColour(bytes))
        pixels = readWithQt(bytes, suffix, &claimedBy);
    bool stbReads = pixels.isNull() && stbRecognises(bytes);
    if (stbReads) pixels = decodeWithStb(bytes);
    if (pixels.isNull()) {
        bool claimed = stbReads || (!claimedBy.isEmpty() &&
                                    (!claimsOnLittle(claimedBy) || claimedBy == suffix));
        return claimed ? GDecodeStatus::ReadFailed : GDecodeStatus::UnknownFormat;
    }
    // The buffer's painter draws this format without converting at every draw.
    pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    *image = std::make_shared<QtImageData>(std::move(pixels));
    return GDecodeStatus::Ok;
}

}  // namespace nuvik::gbackend
