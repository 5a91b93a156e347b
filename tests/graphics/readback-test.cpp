// Reading the buffer back: getPixel on what was drawn, and saveWindowImage
// writing the buffer pixel for pixel, in window pixels at any screen scale.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <string>
#include <tuple>

#include "gwindow.h"
#include "pixels.h"

namespace {

using ReadbackTest = GraphicsTest;

// A small picture of flat colours, an oval and text, whose edges are drawn
// at device resolution on a scaled screen.
void drawPicture(GWindow& window) {
    // Widths and heights passed to fillRect count the steps to the last pixel, so 30 by 20 from
    // (10, 10) paints columns 10 to 40 and rows 10 to 30, one more each way than the numbers
    // suggest.
    window.setColor("#336699");
    window.fillRect(10, 10, 30, 20);
    window.setColor("orange");
    window.fillOval(50, 5, 40, 30);
    window.setColor("black");
    window.setFont("Courier-Bold-16");
    window.drawString("Nuvik", 10, 55);
    // The line runs from the bottom left pixel to the top right one of a 100 by 60 window, so
    // callers need a window of that size for the whole picture to show.
    window.drawLine(0, 59, 99, 0);
}

// Draws all the squares first and reads them in a second pass, so a square that spilled over an
// earlier one would be noticed.
TEST_F(ReadbackTest, GetPixelGivesTheColoursDrawn) {
    GWindow window(100, 60);
    struct Case {
        const char* color;
        int rgb;
        double x, y;  // a pixel inside the square drawn there
    };
    // The squares start 20 pixels apart and are about 10 wide, which leaves background between
    // them. #123456 has three different bytes, so swapped red and blue channels would fail.
    const Case cases[] = {
        {"red", 0xFF0000, 5, 5},    {"#123456", 0x123456, 25, 5},     {"blue", 0x0000FF, 45, 5},
        {"black", 0x000000, 65, 5}, {"#FEFEFE", 0xFEFEFE, 85.4, 5.4},  // rounded as drawing rounds
    };
    for (const Case& c : cases) {
        window.setColor(c.color);
        // For the last case 85.4 - 5 + 0.5 gives 80.9, and the square reaches nine units further,
        // to 89.9. The point read back lies about the middle, so the rounding of the corners
        // cannot move it out.
        window.fillRect(c.x - 5 + 0.5, c.y - 5 + 0.5, 9, 9);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(window.getPixel(c.x, c.y), c.rgb);
    }
    // Row 40 is well below every square, which all end near row 10. (99, 59) is the largest whole
    // coordinate pair a window of 100 by 60 accepts.
    EXPECT_EQ(window.getPixel(50, 40), 0xFFFFFF) << "the background";
    EXPECT_EQ(window.getPixel(99, 59), 0xFFFFFF) << "the last pixel";
}

TEST_F(ReadbackTest, GetPixelAgreesWithTheBufferEverywhere) {
    GWindow window(100, 60);
    drawPicture(window);
    const QImage image = buffer();
    int compared = 0;
    for (int y = 0; y < 60; y++) {
        for (int x = 0; x < 100; x++) {
            const int expected = windowPixel(image, x, y);
            // On a scaled screen one window pixel spans several device pixels that may differ; no
            // single colour can then be expected of getPixel.
            if (expected == kMixedPixel) continue;  // an edge inside a scaled pixel
            ASSERT_EQ(window.getPixel(x, y), expected) << x << ", " << y;
            compared++;
        }
    }
    // Of the 6000 pixels more than 5000 must really have been compared; otherwise a buffer that
    // read as mixed nearly everywhere would pass without testing anything.
    EXPECT_GT(compared, 5000);
}

// A flush of a whole frame takes the buffer's pixels for the window; what is
// read back afterwards must still be that frame.
TEST_F(ReadbackTest, ReadingAfterAWholeFrameFlushGivesThatFrame) {
    GWindow window(40, 30);
    window.setColor("red");
    // 39 and 29 reach the last column and row of the 40 by 30 window, so the whole frame is
    // changed before the flush.
    window.fillRect(0, 0, 39, 29);
    window.repaint();
    // A null image ends the test here: the read below proves something only once the first flush
    // has happened.
    ASSERT_FALSE(windowAfterFlushes(1).isNull());
    EXPECT_EQ(window.getPixel(20, 15), 0xFF0000);
    window.setColor("blue");
    // The second frame goes through saveWindowImage instead of getPixel, so both ways of reading
    // are tried after a flush.
    window.fillRect(0, 0, 39, 29);
    window.repaint();
    ASSERT_FALSE(windowAfterFlushes(2).isNull());
    QTemporaryDir folder;
    const std::string path = folder.filePath("frame.png").toStdString();
    window.saveWindowImage(path);
    // QImage::pixel returns an unsigned value with alpha in the top byte; the mask leaves the red,
    // green and blue bytes to compare.
    EXPECT_EQ(QImage(QString::fromStdString(path)).pixel(20, 15) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ReadbackTest, GetPixelOutsideTheWindowIsAnError) {
    GWindow window(100, 60);
    // The first element names std::tuple and so fixes the element type of the list; the braced
    // ones after it are converted to it. The cases sit on each side's limit: -0.5 must not be cut
    // to 0, 100 and 60 are one past the last pixel, 1e300 fits no int, and NaN compares false with
    // every bound.
    for (auto [x, y, text] : {std::tuple{-1.0, 0.0, "(-1, 0)"},
                              {-0.5, 0.0, "(-0.5, 0)"},
                              {100.0, 0.0, "(100, 0)"},
                              {0.0, 60.0, "(0, 60)"},
                              {0.0, 1e300, "(0, 1E+300)"},
                              {std::nan(""), 0.0, "(NAN, 0)"}}) {
        EXPECT_EQ(errorMessageOf([&] { window.getPixel(x, y); }),
                  std::string("getPixel: ") + text + " is outside the window of 100 by 60 pixels");
    }
    // (0, 0) lies inside any window, so closing the handle is the one reason left for an error.
    GWindow closed;
    closed.close();
    EXPECT_EQ(errorMessageOf([&] { closed.getPixel(0, 0); }), "Graphics window has been closed");
}

TEST_F(ReadbackTest, CssNamesDrawTheirColours) {
    GWindow window(100, 60);
    window.setColor("navy");
    window.fillRect(0, 0, 9, 9);
    window.setColor("Tomato");
    // The first square ends at column 9 and this one starts at column 10, so they touch without
    // overlapping. The capital in the name must make no difference.
    window.fillRect(10, 0, 9, 9);
    EXPECT_EQ(window.getPixel(5, 5), 0x000080);
    EXPECT_EQ(window.getPixel(15, 5), 0xFF6347);
    // The colour comes back as upper-case hex digits, not as the name it was set by.
    EXPECT_EQ(window.getColor(), "#FF6347");
}

// A point is read from the pixel that holds it, as (x, y) lies in pixel (floor x, floor y).
TEST_F(ReadbackTest, FractionalPointsReadThePixelThatHoldsThem) {
    GWindow window(100, 60);
    window.setColor("red");
    window.fillRect(99, 59, 0, 0);  // the last pixel alone
    // Rounding to the nearest pixel would turn 99.9 into 100, outside the window; the floor keeps
    // it in pixel 99.
    EXPECT_EQ(window.getPixel(99.9, 59.9), 0xFF0000);
    EXPECT_EQ(window.getPixel(99.5, 59.5), 0xFF0000);
    // The floor of 98.9 is 98, the unpainted neighbour; rounding would read the red pixel 99
    // instead.
    EXPECT_EQ(window.getPixel(98.9, 59.5), 0xFFFFFF);
    EXPECT_EQ(window.getPixel(0.5, 0.5), 0xFFFFFF);
}

TEST_F(ReadbackTest, SavedImageHoldsTheBufferPixelForPixel) {
    GWindow window(100, 60);
    drawPicture(window);
    QTemporaryDir folder;
    const std::string path = folder.filePath("drawing.png").toStdString();
    window.saveWindowImage(path);
    const QImage saved(QString::fromStdString(path));
    // On a scaled screen the buffer may hold more device pixels than this. The size is checked
    // before the loop, as reading a smaller image at these coordinates would be out of range.
    ASSERT_EQ(saved.size(), QSize(100, 60)) << "one pixel per window pixel";
    for (int y = 0; y < 60; y++) {
        for (int x = 0; x < 100; x++)
            ASSERT_EQ(static_cast<int>(saved.pixel(x, y) & 0xFFFFFF), window.getPixel(x, y))
                << x << ", " << y;
    }
}

TEST_F(ReadbackTest, SavedImageLeavesOutThePainterAndKeepsLaterDrawingOut) {
    GWindow window(40, 30);
    // The painter covers the whole window in green, so any overlay in the saved file would show
    // wherever the red square is not.
    window.setPainter([](GWindow& view) {
        view.setColor("green");
        view.fillRect(0, 0, 39, 29);
    });
    window.setColor("red");
    window.fillRect(0, 0, 9, 9);
    window.repaint();
    ASSERT_FALSE(windowAfterFlushes(1).isNull());
    QTemporaryDir folder;
    const std::string path = folder.filePath("before.png").toStdString();
    window.saveWindowImage(path);
    // Drawn after the save but before the file is read, so the file must already hold the picture
    // as it was when saveWindowImage was called.
    window.fillRect(20, 20, 5, 5);
    const QImage saved(QString::fromStdString(path));
    EXPECT_EQ(saved.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(saved.pixel(30, 5) & 0xFFFFFF, 0xFFFFFFu) << "the overlay is not the buffer's";
    EXPECT_EQ(saved.pixel(22, 22) & 0xFFFFFF, 0xFFFFFFu) << "drawn after the save";
}

TEST_F(ReadbackTest, TheSuffixChoosesTheFormat) {
    GWindow window(20, 10);
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray signature;
    };
    // The file's first bytes are checked, not its name, as a wrong format under a right suffix
    // would still open. Upper-case BMP must work like lower case, and a name without a suffix
    // gives PNG.
    for (const Case& c : {Case{"a.png", "\x89PNG"}, Case{"b.BMP", "BM"}, Case{"c.ppm", "P6"},
                          Case{"d.jpg", "\xFF\xD8"}, Case{"no-suffix", "\x89PNG"}}) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        window.saveWindowImage(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(c.signature.size()) == c.signature);
    }
}

TEST_F(ReadbackTest, AFileThatCannotBeWrittenIsAnError) {
    GWindow window(20, 10);
    QTemporaryDir folder;
    // The inner block creates an empty ordinary file and closes it at its end; the path is used
    // further down as if it were a folder.
    const QString notAFolder = folder.filePath("plain-file");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string inMissing = folder.filePath("missing/x.png").toStdString();
    EXPECT_EQ(errorMessageOf([&] { window.saveWindowImage(inMissing); }),
              "saveWindowImage: Cannot write " + inMissing + " (No such file or directory)");
    const std::string underFile = (notAFolder + "/x.png").toStdString();
    EXPECT_EQ(errorMessageOf([&] { window.saveWindowImage(underFile); }),
              "saveWindowImage: Cannot write " + underFile + " (Not a directory)");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // message starts with this text. The reason after the bracket is left open.
    EXPECT_EQ(errorMessageOf([&] {
                  window.saveWindowImage(folder.path().toStdString());
              }).rfind("saveWindowImage: Cannot write " + folder.path().toStdString() + " (", 0),
              0u)
        << "a folder";
}

// GIF is read but not written: the message names the formats that are.
TEST_F(ReadbackTest, ASuffixOfNoWrittenFormatIsAnError) {
    GWindow window(20, 10);
    QTemporaryDir folder;
    for (const char* name : {"a.gif", "e.drawing"}) {
        const std::string path = folder.filePath(name).toStdString();
        const std::string message = errorMessageOf([&] { window.saveWindowImage(path); });
        EXPECT_TRUE(message.starts_with("saveWindowImage: Cannot write " + path +
                                        " (no image files of that suffix can be written; the "
                                        "formats written are "))
            << message;
        EXPECT_NE(message.find("png"), std::string::npos) << message;
        // The refusal must come before the file is created, or an empty file would stay behind.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    }
}

// A write the system refuses half way gives the system's words, not "Unknown error".
TEST_F(ReadbackTest, AFailedWriteGivesTheSystemsReason) {
    GWindow window(200, 100);
    uint32_t noise = 12345;
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 60; x++) {  // colours no compression shrinks: some kilobytes
            // Unsigned arithmetic wraps at 32 bits, so the sequence is well defined and, from its
            // fixed start, the same in each run. The shift drops the low eight bits, which repeat
            // soonest in such a generator.
            noise = noise * 1103515245 + 12345;
            window.setColor(convertRGBToColor(static_cast<int>(noise >> 8) & 0xFFFFFF));
            // Zero width and height still paint one pixel. 60 by 40 of them at three bytes each
            // are 7200 bytes of colour, far beyond the limit of 512 set below.
            window.fillRect(x, y, 0, 0);
        }
    }
    QTemporaryDir folder;
    const std::string path = folder.filePath("big.png").toStdString();
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // Lowering the soft limit and leaving the hard one alone lets the process raise it again
    // without privileges.
    small.rlim_cur = 512;  // as a full disk does, the system refuses the rest
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error code instead, so this has to come before setrlimit.
    auto* handlerBefore = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The message is kept and compared later because the limit holds for every file the process
    // writes, the test's own output included.
    const std::string message = errorMessageOf([&] { window.saveWindowImage(path); });
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handlerBefore);
    EXPECT_EQ(message, "saveWindowImage: Cannot write " + path + " (File too large)");
    // A partly written big.png would be listed here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << "nothing left behind";
}

}  // namespace
