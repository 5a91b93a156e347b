// Images and pictures: lookup in "." then "images", ids, drawing at rounded
// positions and scaled, pictures from "Pictures", the errors, and the decode
// cache that must notice a changed file.
#include <unistd.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>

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

TEST_F(ImagesTest, BadImageFilesAreReportedByName) {
    writeText("notes.png", "not an image at all");
    QFile("wide.png").copy("cut.png");
    QFile cut("cut.png");
    ASSERT_TRUE(cut.resize(60));  // a PNG header with its pixels cut off
    struct Case {
        std::string name;
        std::string message;
    };
    for (const Case& c : {Case{"missing.png", "Cannot find image named missing.png"},
                          Case{"notes.png", "Invalid image format for notes.png"},
                          Case{"cut.png", "Could not open image for cut.png"}}) {
        EXPECT_EQ(errorMessageOf([&] { window->drawImage(c.name, 0, 0); }), c.message);
    }
    window->fillRect(0, 0, 5, 5);  // the lock was not left held
    EXPECT_EQ(openImage("wide.png"), 0) << "failures take no id";
}

TEST_F(ImagesTest, PicturesComeFromTheirFolderAndDrawAtThePen) {
    EXPECT_EQ(getPictureWidth("frame.png"), 40);
    EXPECT_EQ(getPictureHeight("frame.png"), 30);
    drawNamedPicture(1, "frame.png");
    EXPECT_EQ(paintedPixels(buffer()), pixelBlock(0, 0, 39, 29));
    EXPECT_EQ(errorMessageOf([] { getPictureWidth("wide.png"); }),
              "Cannot find picture named wide.png.  Make sure that it exists and is in the "
              "Pictures folder.");
    writeText("Pictures/notes.png", "text");
    EXPECT_EQ(errorMessageOf([] { getPictureHeight("notes.png"); }),
              "Invalid picture format: notes.png");
}

}  // namespace
