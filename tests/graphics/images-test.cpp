// Images and pictures: lookup in "." then "images", ids, drawing at rounded
// positions and scaled, pictures from "Pictures", the errors, and the decode
// cache that must notice a changed file.
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>

#include "gwindow.h"
#include "pixels.h"

namespace {

// Writes a width by height image in one colour, with a black top-left pixel.
void writeImage(const QString& path, int width, int height, QColor colour,
                const char* format = "PNG") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// A one-pixel GIF (Qt reads GIF but does not write it).
constexpr char kOnePixelGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00"
    "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
    "D\x01\x00;";

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void writeBytes(const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

void appendLE16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void appendBE(QByteArray& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; i--)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A small picture with a different colour at every pixel.
QImage patchwork(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            image.setPixel(x, y, qRgb(40 * x + 10, 60 * y + 5, 200 - 30 * x));
    }
    return image;
}

// A 24-bit TGA as most programs write it: no footer, rows bottom to top,
// raw (type 2) or run-length coded (type 10) with one packet per run of a row.
QByteArray tgaOf(const QImage& image, bool runLength) {
    QByteArray out(2, '\0');
    out.append(static_cast<char>(runLength ? 10 : 2));
    out.append(9, '\0');  // no colour map, origin (0, 0)
    appendLE16(out, image.width());
    appendLE16(out, image.height());
    out.append(static_cast<char>(24));
    out.append('\0');
    auto appendPixel = [&](QRgb p) {
        out.append(static_cast<char>(qBlue(p)));
        out.append(static_cast<char>(qGreen(p)));
        out.append(static_cast<char>(qRed(p)));
    };
    for (int y = image.height() - 1; y >= 0; y--) {
        for (int x = 0; x < image.width();) {
            int run = 1;
            while (runLength && x + run < image.width() && run < 128 &&
                   image.pixel(x + run, y) == image.pixel(x, y))
                run++;
            if (runLength) out.append(static_cast<char>(0x80 | (run - 1)));
            appendPixel(image.pixel(x, y));
            x += run;
        }
    }
    return out;
}

uint32_t crc32Of(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void appendPngChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBE(png, static_cast<uint32_t>(data.size()), 4);
    QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    appendBE(png, crc32Of(typed), 4);
}

// A 16-bit RGB PNG whose tRNS chunk makes `transparent` see-through; each
// channel of `image` is stored as value * 257, so it decodes to the same 8 bits.
QByteArray sixteenBitPngOf(const QImage& image, QRgb transparent) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBE(header, static_cast<uint32_t>(image.width()), 4);
    appendBE(header, static_cast<uint32_t>(image.height()), 4);
    header.append("\x10\x02\x00\x00\x00", 5);  // 16 bits, RGB, deflate, no filter, no interlace
    appendPngChunk(png, "IHDR", header);
    QByteArray key;
    for (int channel : {qRed(transparent), qGreen(transparent), qBlue(transparent)})
        appendBE(key, static_cast<uint32_t>(channel * 257), 2);
    appendPngChunk(png, "tRNS", key);
    QByteArray rows;
    for (int y = 0; y < image.height(); y++) {
        rows.append('\0');  // filter: none
        for (int x = 0; x < image.width(); x++) {
            QRgb p = image.pixel(x, y);
            for (int channel : {qRed(p), qGreen(p), qBlue(p)})
                appendBE(rows, static_cast<uint32_t>(channel * 257), 2);
        }
    }
    appendPngChunk(png, "IDAT", qCompress(rows).mid(4));  // qCompress puts a length first
    appendPngChunk(png, "IEND", QByteArray());
    return png;
}

// A JPEG whose EXIF data says to show it turned by a quarter clockwise (orientation 6).
QByteArray jpegTurnedClockwise(const QImage& image) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    QByteArray exif("Exif\0\0II*\0\x08\0\0\0", 14);  // little-endian TIFF, first IFD at 8
    exif.append("\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 18);  // Orientation = 6
    QByteArray segment("\xFF\xE1", 2);
    appendBE(segment, static_cast<uint32_t>(exif.size() + 2), 2);
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

// True when `colour` is near `expected` in every channel (lossy formats).
bool near(int colour, QRgb expected, int tolerance) {
    return std::abs(((colour >> 16) & 0xFF) - qRed(expected)) <= tolerance &&
           std::abs(((colour >> 8) & 0xFF) - qGreen(expected)) <= tolerance &&
           std::abs((colour & 0xFF) - qBlue(expected)) <= tolerance;
}

class ImagesTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chdir(folder.path().toLocal8Bit().constData()), 0);
        QDir().mkdir("images");
        QDir().mkdir("Pictures");
        writeImage("wide.png", 32, 16, Qt::blue);
        writeImage("images/wide.png", 8, 8, Qt::red);  // hidden by the one in "."
        writeImage("images/tall.bmp", 10, 20, Qt::green, "BMP");
        writeImage("Pictures/frame.png", 40, 30, Qt::yellow);
        window = new GWindow(200, 150);  // one window per process: never freed
    }
    QTemporaryDir folder;
    GWindow* window = nullptr;
};

TEST_F(ImagesTest, FilesAreFoundInTheWorkingFolderFirst) {
    EXPECT_EQ(window->getImageBounds("wide.png"), GRectangle(0, 0, 32, 16));
    EXPECT_EQ(window->getImageBounds("tall.bmp"), GRectangle(0, 0, 10, 20));
    std::string path;
    EXPECT_EQ(getFSSpec("images", "tall.bmp", &path), 0);
    EXPECT_EQ(path, "images/tall.bmp");
    EXPECT_EQ(getFSSpec(".", "images", nullptr), 0) << "folders are found too";
    EXPECT_EQ(getFSSpec("Sounds", "none.wav", &path), ENOENT);
    EXPECT_EQ(path, "images/tall.bmp") << "untouched on failure";
}

TEST_F(ImagesTest, CommonFormatsAreRead) {
    writeImage("photo.jpg", 24, 12, Qt::blue, "JPEG");
    std::ofstream("images/dot.gif", std::ios::binary).write(kOnePixelGif, sizeof kOnePixelGif - 1);
    EXPECT_EQ(window->getImageBounds("photo.jpg"), GRectangle(0, 0, 24, 12));
    EXPECT_EQ(window->getImageBounds("dot.gif"), GRectangle(0, 0, 1, 1));
    EXPECT_EQ(window->getImageBounds("tall.bmp"), GRectangle(0, 0, 10, 20));
}

TEST_F(ImagesTest, EveryOpenGivesTheNextId) {
    int first = openImage("wide.png");
    int second = openImage("wide.png");
    int third = openImage("tall.bmp");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(getImageWidth(second), 32);
    EXPECT_EQ(getImageHeight(third), 20);
    closeImage(first);
    EXPECT_EQ(getImageWidth(first), 32);
    EXPECT_EQ(errorMessageOf([] { getImageWidth(5); }), "Selection index out of range");
    EXPECT_EQ(errorMessageOf([] { getImageHeight(-1); }), "Selection index out of range");
}

TEST_F(ImagesTest, ImageIsDrawnAtItsRoundedTopLeftCorner) {
    window->drawImage("wide.png", 10.5, 20.4);
    QImage image = buffer();
    EXPECT_EQ(windowPixel(image, 11, 20), 0x000000);
    EXPECT_EQ(windowPixel(image, 12, 21), 0x0000FF);
    EXPECT_EQ(paintedPixels(image), pixelBlock(11, 20, 42, 35));
}

TEST_F(ImagesTest, SizedDrawScalesIntoTheRectangle) {
    window->drawImage("wide.png", GRectangle(0, 0, 64, 32));
    EXPECT_EQ(paintedPixels(buffer()), pixelBlock(0, 0, 63, 31));
    EXPECT_EQ(windowPixel(buffer(), 40, 20), 0x0000FF);
}

TEST_F(ImagesTest, ChangedFileIsDecodedAgain) {
    EXPECT_EQ(getImageWidth(openImage("wide.png")), 32);
    writeImage("wide.png", 50, 5, Qt::blue);
    EXPECT_EQ(getImageWidth(openImage("wide.png")), 50);
}

// A draw by name checks its file once a frame: the check must come again
// after each flush request, for a file rewritten and for one that now hides
// the file of the same name in "images".
TEST_F(ImagesTest, FileChangedBetweenFramesShowsAtTheNextFrame) {
    window->drawImage("wide.png", 0, 0);
    window->drawImage("tall.bmp", 100, 0);
    window->repaint();
    writeImage("wide.png", 20, 10, Qt::red);
    writeImage("tall.bmp", 10, 20, Qt::yellow, "BMP");
    window->clear();
    window->drawImage("wide.png", 0, 0);
    window->drawImage("tall.bmp", 100, 0);
    QImage image = buffer();
    EXPECT_EQ(windowPixel(image, 5, 5), 0xFF0000);
    EXPECT_EQ(windowPixel(image, 25, 5), 0xFFFFFF) << "the old, wider pixels are gone";
    EXPECT_EQ(windowPixel(image, 105, 5), 0xFFFF00);
}

TEST_F(ImagesTest, BadImageFilesAreReportedByName) {
    writeText("notes.png", "not an image at all");
    // An icon directory pointing past the end: ICO's reader claims it on its
    // header, named for it or not, and cannot read it.
    const std::string iconHeader("\0\0\1\0\1\0\20\20\0\0\1\0\40\0\0\1\0\0\26\0\0\0", 22);
    writeText("header.img", iconHeader + "garbage");
    writeText("header.ico", iconHeader + "garbage");
    QFile("wide.png").copy("cut.png");
    QFile cut("cut.png");
    ASSERT_TRUE(cut.resize(60));  // a PNG header with its pixels cut off
    // A run-length TGA header claiming 30055 by 11881 pixels in 40 bytes: its
    // pixels would take gigabytes before the decoder found them missing.
    const std::string hugeTga("\0\0\12\0\0\0\0\0\0\0\0\0\x67\x75\x69\x2e\30\0", 18);
    writeText("huge.tga", hugeTga + std::string(22, '\x93'));
    struct Case {
        std::string name;
        std::string message;
    };
    const std::string here = QDir::currentPath().toStdString();
    const Case cases[] = {
        {"missing.png",
         "Cannot find image named missing.png (looked in " + here + " and " + here + "/images)"},
        {"notes.png", "Invalid image format for notes.png"},
        {"header.img", "Invalid image format for header.img"},
        {"header.ico", "Damaged image file header.ico (Unable to read image data)"},
        {"cut.png", "Damaged image file cut.png (libpng error: Read Error)"},
        {"huge.tga",
         "Damaged image file huge.tga (its header claims 30055 by 11881 pixels, more "
         "than an image may have)"}};
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        EXPECT_EQ(errorMessageOf([&] { window->drawImage(c.name, 0, 0); }), c.message);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the decoders' own lines";
    window->fillRect(0, 0, 5, 5);  // the lock was not left held
    EXPECT_EQ(openImage("wide.png"), 0) << "failures take no id";
}

// Downloads keep whatever name they were given: the bytes choose the decoder.
TEST_F(ImagesTest, ContentDecidesTheFormatWhateverTheSuffix) {
    writeImage("photo.png", 12, 8, QColor(20, 120, 220), "JPEG");
    writeImage("lossless.png", 12, 8, QColor(20, 120, 220), "WEBP");
    writeImage("bitmap.png", 12, 8, QColor(20, 120, 220), "BMP");
    writeImage("real.jpg", 12, 8, QColor(20, 120, 220), "PNG");
    for (const char* name : {"photo.png", "lossless.png", "bitmap.png", "real.jpg"}) {
        window->clear();
        EXPECT_EQ(errorMessageOf([&] { window->drawImage(name, 0, 0); }), "<no error>") << name;
        EXPECT_TRUE(near(windowPixel(buffer(), 8, 5), qRgb(20, 120, 220), 8)) << name;
    }
}

// A PNG whose checksums do not match is damaged, whichever decoder would read it.
TEST_F(ImagesTest, PngsWithBadChecksumsAreRefused) {
    const QImage source = patchwork(6, 4);
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "PNG"));
    QByteArray badHeader = plain;
    badHeader[8 + 8 + 13 + 3] = static_cast<char>(badHeader[8 + 8 + 13 + 3] ^ 1);  // IHDR's CRC
    writeBytes("bad-header.png", badHeader);
    QByteArray deep = sixteenBitPngOf(source, source.pixel(2, 1));  // read by stb_image
    deep[deep.size() - 12 - 1] = static_cast<char>(deep[deep.size() - 12 - 1] ^ 1);  // IDAT's CRC
    writeBytes("bad-deep.png", deep);
    EXPECT_TRUE(errorMessageOf([] {
                    openImage("bad-header.png");
                }).starts_with("Damaged image file bad-header.png (libpng error: IHDR: CRC"));
    EXPECT_EQ(errorMessageOf([] { openImage("bad-deep.png"); }),
              "Damaged image file bad-deep.png (its IDAT chunk fails its checksum)");
}

// The formats users bring, each drawn pixel for pixel as its writer meant it.
TEST_F(ImagesTest, EachFormatDrawsItsPixels) {
    const QImage source = patchwork(6, 4);
    writeBytes("raw.tga", tgaOf(source, false));
    writeBytes("runs.tga", tgaOf(source, true));
    writeBytes("photo.img", tgaOf(source, false));  // a TGA under another name
    ASSERT_TRUE(source.save("lossless.webp", "WEBP", 100));
    ASSERT_TRUE(source.save("scan.tiff", "TIFF"));
    const QRgb seeThrough = source.pixel(2, 1);
    writeBytes("deep.png", sixteenBitPngOf(source, seeThrough));
    for (const char* name :
         {"raw.tga", "runs.tga", "photo.img", "lossless.webp", "scan.tiff", "deep.png"}) {
        window->clear();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(errorMessageOf([&] { window->drawImage(name, 0, 0); }), "<no error>") << name;
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::cout << name << " decoded and drawn in " << took.count() << " ms\n";
        EXPECT_EQ(window->getImageBounds(name), GRectangle(0, 0, 6, 4)) << name;
        QImage drawn = buffer();
        int wrong = 0;
        for (int y = 0; y < 4; y++) {
            for (int x = 0; x < 6; x++) {
                bool clear = std::string(name) == "deep.png" && source.pixel(x, y) == seeThrough;
                QRgb expected = clear ? qRgb(255, 255, 255) : source.pixel(x, y);
                if (windowPixel(drawn, x, y) != static_cast<int>(expected & 0xFFFFFF)) wrong++;
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}

// A phone photo stored on its side is drawn upright, and measured so.
TEST_F(ImagesTest, ExifOrientationTurnsThePhoto) {
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < 20; y++) {
        for (int x = 0; x < 20; x++)
            stored.setPixel(x, y, qRgb(255, 0, 0));  // left half red: the top when shown
    }
    writeBytes("phone.jpg", jpegTurnedClockwise(stored));
    int id = openImage("phone.jpg");
    EXPECT_EQ(getImageWidth(id), 20);
    EXPECT_EQ(getImageHeight(id), 40);
    window->drawImage("phone.jpg", 0, 0);
    EXPECT_TRUE(near(windowPixel(buffer(), 10, 5), qRgb(255, 0, 0), 40));
    EXPECT_TRUE(near(windowPixel(buffer(), 10, 35), qRgb(0, 0, 255), 40));
}

// A FIFO would block the reader until something writes to it.
TEST_F(ImagesTest, FifoIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo("pipe.png", 0600), 0);
    ASSERT_EQ(::mkfifo("Pictures/pipe.png", 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the whole run
    EXPECT_EQ(errorMessageOf([] { openImage("pipe.png"); }),
              "Could not open image for pipe.png (not a regular file)");
    EXPECT_EQ(errorMessageOf([] { getPictureWidth("pipe.png"); }),
              "Could not open picture: pipe.png (not a regular file)");
    ::alarm(0);
}

TEST_F(ImagesTest, PicturesComeFromTheirFolderAndDrawAtThePen) {
    EXPECT_EQ(getPictureWidth("frame.png"), 40);
    EXPECT_EQ(getPictureHeight("frame.png"), 30);
    drawNamedPicture(1, "frame.png");
    EXPECT_EQ(paintedPixels(buffer()), pixelBlock(0, 0, 39, 29));
    EXPECT_EQ(errorMessageOf([] { getPictureWidth("wide.png"); }),
              "Cannot find picture named wide.png.  Make sure that it exists and is in the "
              "Pictures folder. Looked in " +
                  QDir::currentPath().toStdString() + "/Pictures.");
    writeText("Pictures/notes.png", "text");
    EXPECT_EQ(errorMessageOf([] { getPictureHeight("notes.png"); }),
              "Invalid picture format: notes.png");
}

}  // namespace
