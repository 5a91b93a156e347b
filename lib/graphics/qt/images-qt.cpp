// images-qt: decoding image files with Qt's image readers (PNG, JPEG, GIF, BMP,
// WebP, TIFF, ...), and with stb_image where Qt's readers fall short (TGA, 16-bit
// PNGs with a transparent colour). The file's bytes choose the reader, whatever
// its name says; what a reader says about a damaged file is kept for the
// message and never reaches the program's streams.
#include "images-qt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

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
GDecodeStatus readRegularFile(const std::string& path, QByteArray* bytes, std::string* problem) {
    struct stat info {};
    const int fd = nuvik::openWithoutWaiting(path, &info);
    if (fd < 0) {
        *problem = std::strerror(errno);
        return GDecodeStatus::ReadFailed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return GDecodeStatus::NotRegularFile;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *problem = file.errorString().toStdString();
        return GDecodeStatus::ReadFailed;
    }
    *bytes = file.readAll();
    return GDecodeStatus::Ok;
}

// What the decoders say while a file is decoded is caught here instead of
// reaching the program's streams: Qt's readers speak through Qt's message
// handler ("libpng warning: ..."), caught on the decoding thread only, while
// libpng writes its errors ("libpng error: Invalid IHDR data") to C's stderr,
// which points at a stream in memory meanwhile. Decodes take the mutex, so
// one capture runs at a time; C++'s streams are not affected.
std::mutex captureMutex;
QtMessageHandler handlerBefore = nullptr;
thread_local std::string* capturedLines = nullptr;

void captureDecoderLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (capturedLines != nullptr) {
        *capturedLines = text.toStdString();  // the last line says what stopped the decoder
        return;
    }
    if (handlerBefore != nullptr) handlerBefore(type, context, text);
}

// The last line of `text` that holds anything.
std::string lastLine(const std::string& text) {
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return "";
    const size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

class DecoderLinesCaught {
  public:
    explicit DecoderLinesCaught(std::string* into) : lock(captureMutex), lines(into) {
        capturedLines = into;
        handlerBefore = qInstallMessageHandler(captureDecoderLine);
        memory = open_memstream(&written, &writtenSize);
        if (memory != nullptr) {
            std::fflush(stderr);
            standardError = stderr;
            stderr = memory;
        }
    }
    ~DecoderLinesCaught() {
        if (memory != nullptr) {
            stderr = standardError;
            std::fclose(memory);
            const std::string line = lastLine(std::string(written, writtenSize));
            if (!line.empty()) *lines = line;
            std::free(written);
        }
        qInstallMessageHandler(handlerBefore);
        capturedLines = nullptr;
    }
    DecoderLinesCaught(const DecoderLinesCaught&) = delete;
    DecoderLinesCaught& operator=(const DecoderLinesCaught&) = delete;

  private:
    std::lock_guard<std::mutex> lock;
    std::string* lines;
    FILE* memory = nullptr;
    FILE* standardError = nullptr;
    char* written = nullptr;
    size_t writtenSize = 0;
};

// The readers to try, in order: the one the content names first, unless it
// claims files on a few bytes and the suffix names another; then the suffix's.
QList<QByteArray> readersFor(const QByteArray& contentFormat, const QByteArray& named) {
    // A suffix no reader is named for is no format: Qt would guess from the content.
    const QByteArray suffix =
        QImageReader::supportedImageFormats().contains(named) ? named : QByteArray();
    QList<QByteArray> formats;
    if (!contentFormat.isEmpty() && !(claimsOnLittle(contentFormat) && contentFormat != suffix))
        formats.append(contentFormat);
    if (!suffix.isEmpty() && !formats.contains(suffix)) formats.append(suffix);
    if (!contentFormat.isEmpty() && !formats.contains(contentFormat)) formats.append(contentFormat);
    return formats;
}

struct QtReading {
    QImage pixels;
    bool claimed = false;  ///< a reader took the file as its format
    std::string problem;   ///< what the last reader that took it said
};

// Qt's reading, EXIF orientation applied, so the size is the size as shown.
QtReading readWithQt(const QByteArray& bytes, const QByteArray& suffix) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray contentFormat;
    {
        std::string unused;
        DecoderLinesCaught caught(&unused);  // the readers' probes may speak too
        contentFormat = QImageReader::imageFormat(&buffer);
    }
    QtReading reading;
    for (const QByteArray& format : readersFor(contentFormat, suffix)) {
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        reader.setAutoTransform(true);
        std::string said;
        {
            DecoderLinesCaught caught(&said);
            if (!reader.canRead()) continue;
            reading.pixels = reader.read();
        }
        // A reader that fails on a file it claims on a few bytes, named for another
        // format, never had a file of its format.
        if (reading.pixels.isNull() && claimsOnLittle(format) && format != suffix) continue;
        reading.claimed = true;
        if (!reading.pixels.isNull()) return reading;
        reading.problem = !said.empty() ? said : reader.errorString().toStdString();
    }
    return reading;
}

QByteArray suffixOf(const std::string& path) {
    return QFileInfo(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())))
        .suffix()
        .toLower()
        .toLatin1();
}

}  // namespace

GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                          std::string* problem) {
    QByteArray bytes;
    GDecodeStatus status = readRegularFile(path, &bytes, problem);
    if (status != GDecodeStatus::Ok) return status;
    QtReading reading;
    const bool png = isPng(bytes);
    if (isSixteenBitPngWithTransparentColour(bytes)) {
        // Qt scrambles these: stb reads them, once their checksums show them whole.
        reading.claimed = true;
        if (pngChunksIntact(bytes, &reading.problem))
            reading.pixels = decodeWithStb(bytes, &reading.problem);
    } else {
        reading = readWithQt(bytes, suffixOf(path));
        // stb checks no PNG checksums: a PNG that Qt's reader refused stays refused.
        if (reading.pixels.isNull() && !png && stbRecognises(bytes)) {
            reading.claimed = true;
            reading.pixels = decodeWithStb(bytes, &reading.problem);
        }
    }
    if (reading.pixels.isNull()) {
        if (!reading.claimed) return GDecodeStatus::UnknownFormat;
        *problem = reading.problem.empty() ? "the decoder gave no pixels" : reading.problem;
        return GDecodeStatus::Damaged;
    }
    // The buffer's painter draws this format without converting at every draw.
    reading.pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    *image = std::make_shared<QtImageData>(std::move(reading.pixels));
    return GDecodeStatus::Ok;
}

}  // namespace nuvik::gbackend
