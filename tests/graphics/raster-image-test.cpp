// Image files decoded by stb_image for the raster canvas: the pixels and the
// statuses of the Qt back end's decoding, and stb's own word on a damaged file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "gbackend.h"
#include "graphicsbackend-qt.h"
#include "rasterimage.h"

namespace {

using nuvik::GDecodeStatus;

// Each channel steps at its own rate, so a swap of rows, columns or colours shows up as a
// mismatch: pixel (1, 0) is (37, 0, 17), pixel (0, 1) is (0, 59, 17). The modulo keeps larger
// coordinates within a byte.
QImage patchwork(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            image.setPixel(x, y, qRgb((37 * x) % 256, (59 * y) % 256, (17 * (x + y)) % 256));
    }
    return image;
}

// Returns nothing because ASSERT_TRUE needs a void function; when it fails it leaves this helper
// alone, and the calling test runs on. The file is flushed and closed when the QFile goes out of
// scope, so callers can decode it at once.
void writeBytes(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An uncompressed true-colour TGA, bottom row first, blue-green-red.
QByteArray tga(const QImage& image) {
    // The 18 header bytes start at zero, so there is no ID field and no colour map, and the last
    // byte keeps the origin at the bottom left.
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    // Width and height are 16-bit little-endian fields of which just the low byte is set, so both
    // sides must stay below 256; a width of 300 would be stored as 44.
    bytes[12] = static_cast<char>(image.width());
    bytes[14] = static_cast<char>(image.height());
    bytes[16] = 24;
    // Rows run from the last to the first to match the origin in the header, and they follow one
    // another without padding.
    for (int y = image.height() - 1; y >= 0; y--) {
        for (int x = 0; x < image.width(); x++) {
            QRgb p = image.pixel(x, y);
            bytes.append(static_cast<char>(qBlue(p)));
            bytes.append(static_cast<char>(qGreen(p)));
            bytes.append(static_cast<char>(qRed(p)));
        }
    }
    return bytes;
}

// A GIF of 2 by 1 pixels, red then blue, written out by hand.
QByteArray twoPixelGif() {
    const unsigned char bytes[] = {'G', 'I',  'F', '8', '9', 'a',  2,    0,    1,    0, 0x80, 0,
                                   0,   0xFF, 0,   0,   0,   0,    0xFF, 0x2C, 0,    0, 0,    0,
                                   2,   0,    1,   0,   0,   0x02, 0x02, 0x44, 0x0A, 0, 0x3B};
    // The length is passed explicitly because the data holds zero bytes, at which a plain C string
    // would end. QByteArray copies the bytes, so the local array may go.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Every test gets a fixture of its own and with it a fresh folder, deleted with the fixture, so
// file names can't clash between tests.
class RasterImageTest : public testing::Test {
  protected:
    std::string path(const char* name) const { return folder.path().toStdString() + "/" + name; }

    QTemporaryDir folder;
};

TEST_F(RasterImageTest, LosslessFilesGiveTheDesktopsPixels) {
    // Unequal sides make a mix-up of width and height visible.
    const QImage source = patchwork(13, 7);
    ASSERT_TRUE(source.save(QString::fromStdString(path("a.png")), "PNG"));
    ASSERT_TRUE(source.save(QString::fromStdString(path("a.bmp")), "BMP"));
    writeBytes(path("a.tga"), tga(source));
    writeBytes(path("a.gif"), twoPixelGif());
    for (const char* name : {"a.png", "a.bmp", "a.tga", "a.gif"}) {
        std::shared_ptr<const nuvik::GImageData> qt;
        std::shared_ptr<const nuvik::GImageData> raster;
        std::string problem;
        ASSERT_EQ(nuvik::qtGraphicsBackend().decodeImage(path(name), &qt, &problem),
                  GDecodeStatus::Ok);
        ASSERT_EQ(nuvik::decodeRasterImage(path(name), &raster), GDecodeStatus::Ok) << name;
        ASSERT_EQ(raster->width(), qt->width()) << name;
        ASSERT_EQ(raster->height(), qt->height()) << name;
        // The Qt back end's own pixels, read back through a copy of its file.
        QImage expected(QString::fromStdString(path(name)));
        // The fallback fits a.tga because it was written from source. It wouldn't fit a.gif, which
        // holds a different picture of 2 by 1 pixels.
        if (expected.isNull()) expected = source;  // Qt reads no TGA of this kind
        // Nothing checks this cast at run time: it relies on decodeRasterImage handing out a
        // RasterImage.
        const auto& pixels = static_cast<const nuvik::RasterImage&>(*raster);
        for (int y = 0; y < raster->height(); y++) {
            for (int x = 0; x < raster->width(); x++) {
                const std::uint8_t* rgba = pixels.at(x, y);
                const QRgb want = expected.pixel(x, y);
                // Packing the four channels compares them in one go. The wanted alpha is fixed at
                // 255, so files without an alpha channel must decode as opaque.
                ASSERT_EQ(qRgba(rgba[0], rgba[1], rgba[2], rgba[3]),
                          qRgba(qRed(want), qGreen(want), qBlue(want), 255))
                    << name << " at " << x << ", " << y;
            }
        }
    }
}

// The format given to save decides the content, so photo.png holds JPEG data. JPEG is lossy and
// decoders may round differently, hence sizes are compared and pixels are not.
TEST_F(RasterImageTest, AJpegIsReadBySizeAndContentWhateverItsName) {
    ASSERT_TRUE(patchwork(21, 9).save(QString::fromStdString(path("photo.png")), "JPEG"));
    std::shared_ptr<const nuvik::GImageData> raster;
    ASSERT_EQ(nuvik::decodeRasterImage(path("photo.png"), &raster), GDecodeStatus::Ok);
    EXPECT_EQ(raster->width(), 21);
    EXPECT_EQ(raster->height(), 9);
}

TEST_F(RasterImageTest, FilesThatAreNoImagesGetTheDesktopsStatusAndAReason) {
    ASSERT_TRUE(patchwork(40, 40).save(QString::fromStdString(path("whole.png")), "PNG"));
    QFile whole(QString::fromStdString(path("whole.png")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray png = whole.readAll();
    // Both cuts keep the 8-byte PNG signature, so the files are still known as PNG and count as
    // damaged. The 12 bytes of header.png end after the length field of the first chunk, before
    // any image size.
    writeBytes(path("cut.png"), png.left(png.size() / 2));
    writeBytes(path("header.png"), png.left(12));
    writeBytes(path("notes.png"), "just some words, no picture\n");
    writeBytes(path("empty.png"), "");
    ASSERT_EQ(::mkdir(path("folder.png").c_str(), 0755), 0);
    struct Case {
        const char* name;
        GDecodeStatus status;
    };
    const Case cases[] = {
        {"cut.png", GDecodeStatus::Damaged},           {"header.png", GDecodeStatus::Damaged},
        {"notes.png", GDecodeStatus::UnknownFormat},   {"empty.png", GDecodeStatus::UnknownFormat},
        {"folder.png", GDecodeStatus::NotRegularFile}, {"missing.png", GDecodeStatus::ReadFailed}};
    // Both decoders must give the same status for a file, and the image pointer, null at the
    // start, must still be null after a failure. EXPECT lets the remaining cases run when one
    // fails.
    for (const Case& c : cases) {
        std::shared_ptr<const nuvik::GImageData> qt;
        std::shared_ptr<const nuvik::GImageData> raster;
        std::string reason;
        std::string problem;
        EXPECT_EQ(nuvik::decodeRasterImage(path(c.name), &raster, &reason), c.status) << c.name;
        EXPECT_EQ(nuvik::qtGraphicsBackend().decodeImage(path(c.name), &qt, &problem), c.status)
            << c.name;
        EXPECT_EQ(raster, nullptr) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
    std::string reason;
    std::shared_ptr<const nuvik::GImageData> raster;
    // Decoded once more just to print the reason; the loop above has already checked the status.
    nuvik::decodeRasterImage(path("cut.png"), &raster, &reason);
    std::printf("a cut PNG: %s\n", reason.c_str());
}

}  // namespace
