// GPicture: pictures made from files, blank and from the window; their pixels
// read and written one at a time and whole; drawn, scaled and saved.
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <string>

#include "gwindow.h"
#include "pixels.h"

namespace {

// A picture with a different colour at every pixel, and a see-through corner.
QImage patchwork(int width, int height) {
    // ARGB32 keeps an alpha byte, which the see-through corner needs. At the 6 by 4 size used here
    // each channel stays within 0 to 255: the last pixel (5, 3) is red 160, green 125, blue 100.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            image.setPixel(x, y, qRgb(30 * x + 10, 40 * y + 5, 200 - 20 * x));
    }
    // Comes after the loops, which would otherwise leave the corner opaque.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return image;
}

// Each test gets its own temporary folder as the working directory, with the patchwork stored in
// its images subfolder, so a bare "patch.png" is found only through the search of that subfolder.
class PictureTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Must precede the mkdir and the save, whose relative paths would otherwise land wherever
        // the test was started.
        ASSERT_EQ(::chdir(folder.path().toLocal8Bit().constData()), 0);
        QDir().mkdir("images");
        ASSERT_TRUE(patchwork(6, 4).save("images/patch.png", "PNG"));
        window = new GWindow(120, 80);  // one window per process: never freed
    }
    QTemporaryDir folder;
    GWindow* window = nullptr;
};

TEST_F(PictureTest, FilePictureHoldsTheFilesPixels) {
    GPicture picture("patch.png");
    EXPECT_EQ(picture.getWidth(), 6);
    EXPECT_EQ(picture.getHeight(), 4);
    const QImage source = patchwork(6, 4);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 6; x++) {
            // QImage::pixel returns the alpha byte too, so the mask drops it: pixel (5, 3) comes
            // back as 0xFFA07D64 and is compared as 0xA07D64.
            int expected = x == 0 && y == 0 ? 0 : static_cast<int>(source.pixel(x, y) & 0xFFFFFF);
            EXPECT_EQ(picture.getPixel(x, y), expected) << x << ", " << y;
        }
    }
    EXPECT_EQ(errorMessageOf([] { GPicture("none.png"); }),
              "Cannot find image named none.png (looked in " + QDir::currentPath().toStdString() +
                  " and " + QDir::currentPath().toStdString() + "/images)");
}

// The same file drawn by name and as a picture gives the same pixels,
// see-through corner included.
TEST_F(PictureTest, PictureDrawsAsTheImageOfItsFileDoes) {
    // A ground that is neither white nor black tells a see-through corner from one filled with
    // either.
    window->setColor("yellow");
    window->fillRect(0, 0, 119, 79);
    window->drawImage("patch.png", 10, 10);
    window->drawPicture(GPicture("patch.png"), 30, 10);
    QImage drawn = buffer();
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 6; x++)
            EXPECT_EQ(windowPixel(drawn, 30 + x, 10 + y), windowPixel(drawn, 10 + x, 10 + y));
    }
    // The comparison above would also pass if both ways of drawing spoilt the corner alike, so its
    // colour is checked by itself.
    EXPECT_EQ(windowPixel(drawn, 30, 10), 0xFFFF00) << "see-through";
}

TEST_F(PictureTest, PixelsAreReadAndWrittenInsideThePictureOnly) {
    GPicture picture(5, 3, "navy");
    EXPECT_EQ(picture.getPixel(4, 2), 0x000080);
    picture.setPixel(4, 2, 0x123456);
    picture.setPixel(0, 0, -1);
    EXPECT_EQ(picture.getPixel(4, 2), 0x123456);
    EXPECT_EQ(picture.getPixel(0, 0), 0xFFFFFF) << "-1 is white, as it draws";
    EXPECT_EQ(GPicture(2, 2).getPixel(1, 1), 0xFFFFFF);
    // Each pair breaks a single bound by one, the first two just past the last column 4 and the
    // last row 2.
    for (auto [x, y] : {std::pair{5, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
        const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        EXPECT_EQ(errorMessageOf([&] { picture.getPixel(x, y); }),
                  "GPicture::getPixel: " + at + " is outside the picture of 5 by 3 pixels");
        EXPECT_EQ(errorMessageOf([&] { picture.setPixel(x, y, 0); }),
                  "GPicture::setPixel: " + at + " is outside the picture of 5 by 3 pixels");
    }
    // A zero side, a negative side, a side over 32767, and two sides that are allowed but multiply
    // to 100000000 pixels, over the limit on the whole.
    for (auto [width, height] : {std::pair{0, 5}, {5, -1}, {40000, 1}, {10000, 10000}}) {
        EXPECT_EQ(errorMessageOf([&] { GPicture(width, height); }),
                  "GPicture: Cannot make a picture of " + std::to_string(width) + " by " +
                      std::to_string(height) +
                      " pixels (each side must be from 1 to 32767 pixels, and the picture at "
                      "most 67108864 pixels in all)");
    }
}

// A filter's round trip: the grid is indexed [y][x], and the picture takes its size.
TEST_F(PictureTest, GridOfPixelsGoesBothWays) {
    GPicture picture("patch.png");
    Grid<int> pixels = picture.getPixels();
    ASSERT_EQ(pixels.numRows(), 4);
    ASSERT_EQ(pixels.numCols(), 6);
    EXPECT_EQ(pixels[2][5], picture.getPixel(5, 2));
    Grid<int> turned(6, 4);  // a quarter turn: 4 wide, 6 high
    // Source pixel (x, y) moves to row x, column 3 - y, a clockwise turn: (5, 0) lands at column
    // 3, row 5, and the see-through (0, 0) at column 3, row 0.
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 6; x++)
            turned[x][3 - y] = pixels[y][x];
    }
    GPicture copy = picture;
    picture.setPixels(turned);
    EXPECT_EQ(picture.getWidth(), 4);
    EXPECT_EQ(picture.getHeight(), 6);
    EXPECT_EQ(picture.getPixel(3, 5), copy.getPixel(5, 0));
    EXPECT_EQ(copy.getWidth(), 6) << "copies are independent";
    window->drawPicture(picture, 0, 0);
    EXPECT_EQ(windowPixel(buffer(), 3, 5), copy.getPixel(5, 0)) << "drawn as changed";
    EXPECT_EQ(windowPixel(buffer(), 3, 0), 0x000000) << "the see-through pixel set opaque";
}

TEST_F(PictureTest, WindowPictureIsTheBufferAndDrawsScaled) {
    window->setColor("red");
    // fillRect includes both end columns and rows, so this paints columns 10 to 19 and rows 20 to
    // 24; (19, 24) is the last red pixel and (20, 24) the first beyond it.
    window->fillRect(10, 20, 9, 4);
    GPicture shot(*window);
    EXPECT_EQ(shot.getWidth(), 120);
    EXPECT_EQ(shot.getHeight(), 80);
    EXPECT_EQ(shot.getPixel(19, 24), 0xFF0000);
    EXPECT_EQ(shot.getPixel(20, 24), 0xFFFFFF);
    GPicture dot(2, 2, 0x00FF00);
    // Removes the red rectangle, which paintedPixels would otherwise count along with the picture.
    window->clear();
    // The position rounds to (50, 41), and a picture's size is its exact pixel count, unlike
    // fillRect's: 8 by 6 ends at column 57 and row 46.
    window->drawPicture(dot, 50.4, 40.6, 8, 6);
    EXPECT_EQ(paintedPixels(buffer()), pixelBlock(50, 41, 57, 46));
    GWindow closed;
    closed.close();
    // Braces are needed: GPicture(closed); would declare a new variable named closed instead of
    // making a picture from the window.
    EXPECT_EQ(errorMessageOf([&] { GPicture{closed}; }), "Graphics window has been closed");
}

TEST_F(PictureTest, SavedPictureHoldsItsPixels) {
    GPicture picture("patch.png");
    // With one pixel changed, a save that merely copied the source file would fail the comparison.
    picture.setPixel(2, 1, 0xABCDEF);
    const std::string path = folder.filePath("saved.png").toStdString();
    picture.save(path);
    GPicture again(path);
    EXPECT_EQ(again.getPixels(), picture.getPixels());
    const std::string gif = folder.filePath("saved.gif").toStdString();
    EXPECT_TRUE(errorMessageOf([&] {
                    picture.save(gif);
                }).starts_with("GPicture::save: Cannot write " + gif + " (no image files"));
}

}  // namespace
