// Text on the raster canvas: widths near Qt's for the same font files, the
// font table's stand-ins, and a text box that holds every pixel drawn.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <string>

#include "canvas-qt.h"
#include "rastercanvas.h"
#include "rasterfonts.h"

namespace {

using nuvik::GFontChoice;

// The comparison means something only where both canvases find these very families; a substitute
// on one side would set two different fonts against each other.
const char* const kFamilies[] = {"DejaVu Sans",     "DejaVu Serif",     "DejaVu Sans Mono",
                                 "Liberation Sans", "Liberation Serif", "Liberation Mono"};
const int kSizes[] = {9, 12, 17, 24, 40};
// Besides plain words there are kerning pairs, a tab, both kinds of line break and two-byte UTF-8
// sequences. A hex escape swallows every hex digit after it, so a new text must not put a letter
// from a to f directly behind one.
const char* const kTexts[] = {"Hello, World",
                              "The quick brown fox jumps over the lazy dog",
                              "WWWW iiii ffi AV To",
                              "Zintu 1234567890 XXXVIII",
                              "A\tB",
                              "x\ny\r\nz",
                              "\xc3\x85\xc3\x89\xc3\x8e caf\xc3\xa9 na\xc3\xafve"};

TEST(RasterTextTest, WidthsAreWithinFivePercentOfQtsForTheSameFontFiles) {
    QImage image(10, 10, QImage::Format_RGB32);
    nuvik::QtCanvas qt(&image);
    nuvik::RasterCanvas raster(10, 10);
    double worst = 0;
    for (const char* family : kFamilies) {
        // The two low bits of style are the two flags of the font choice: 0 sets neither, 1 and 2
        // set one each, 3 sets both.
        for (int style = 0; style < 4; style++) {
            for (int size : kSizes) {
                GFontChoice font{family, size, (style & 1) != 0, (style & 2) != 0};
                qt.setFont(font);
                raster.setFont(font);
                for (const char* text : kTexts) {
                    const int want = qt.textWidth(text);
                    const int got = raster.textWidth(text);
                    // Qt's width is the divisor, so each text needs a width above 0. The limit
                    // below is 1 pixel up to a width of 20 and five per cent beyond: 10 pixels at
                    // a width of 200.
                    worst = std::max(worst, std::abs(got - want) / static_cast<double>(want));
                    // A pixel of rounding is allowed where five per cent is less.
                    EXPECT_LE(std::abs(got - want), std::max(1.0, 0.05 * want))
                        << family << " style " << style << " size " << size << ": \"" << text
                        << "\" Qt " << want << ", raster " << got;
                }
                // The sums are compared, not the parts, so a baseline rounded differently passes:
                // 11+3 against 12+2 gives a difference of 0.
                const nuvik::GFontInfo a = qt.fontInfo();
                const nuvik::GFontInfo b = raster.fontInfo();
                EXPECT_LE(std::abs(a.ascent + a.descent - b.ascent - b.descent), 1)
                    << family << " style " << style << " size " << size << ": Qt " << a.ascent
                    << "+" << a.descent << ", raster " << b.ascent << "+" << b.descent;
            }
        }
    }
    // This can exceed five per cent in a passing run, since one pixel off a width of 10 counts as
    // 10 %.
    std::printf("largest width difference: %.1f %%\n", 100 * worst);
}

TEST(RasterTextTest, TheLibrarysFamiliesFindTheirStandIns) {
    struct Case {
        const char* asked;
        const char* drawn;
    };
    // Lookup has to ignore case, as "courier new" shows, and an unknown family must give an empty
    // string, not some default font.
    const Case cases[] = {{"Courier", "Liberation Mono"},
                          {"courier new", "Liberation Mono"},
                          {"Times", "Liberation Serif"},
                          {"Arial", "Liberation Sans"},
                          {"Helvetica Neue", "Liberation Sans"},
                          {"Geneva", "DejaVu Sans"},
                          {"DejaVu Sans Mono", "DejaVu Sans Mono"},
                          {"Nuvik No Such Font", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(nuvik::resolveRasterFontFamily(c.asked), c.drawn) << c.asked;
    EXPECT_EQ(nuvik::rasterSystemFontFamily(), "DejaVu Sans");
}

TEST(RasterTextTest, TheTextBoxHoldsEveryPixelDrawn) {
    constexpr int kSide = 400;
    for (const char* family : {"DejaVu Serif", "Liberation Sans"}) {
        for (bool italic : {false, true}) {
            for (const char* text : kTexts) {
                // A fresh canvas for each text keeps earlier ink out of the count. The test never
                // erases it or sets a pen, so it relies on a new canvas being white and its pen
                // not.
                nuvik::RasterCanvas raster(kSide, kSide);
                // Slanted glyphs can lean out past their advance width, which the box must cover
                // too.
                raster.setFont(GFontChoice{family, 40, true, italic});
                const nuvik::GPixelPoint origin{30, 200};
                raster.drawText(origin, text);
                const nuvik::GPixelBox box = raster.textBox(origin, text);
                int drawn = 0;
                // Just the pixels on the canvas are looked at; a text that runs past the right
                // edge is checked as far as that edge.
                for (int y = 0; y < kSide; y++) {
                    for (int x = 0; x < kSide; x++) {
                        if (raster.pixel(x, y) == 0xFFFFFF) continue;
                        drawn++;
                        // Right and bottom are exclusive: a box from 30 to 40 holds columns 30 to
                        // 39.
                        EXPECT_TRUE(x >= box.left && x < box.right && y >= box.top &&
                                    y < box.bottom)
                            << text << ": (" << x << ", " << y << ") outside the box";
                    }
                }
                // Without this a canvas left blank would pass, having no pixel outside the box.
                EXPECT_GT(drawn, 0) << text;
            }
        }
    }
}

// The box of the pixels a canvas set, or all 0 when it set none.
template <typename Pixel>
nuvik::GPixelBox inkOf(int width, int height, Pixel pixel) {
    // Starts inside out so the first pixel found sets all four sides: ink at (3, 5) alone gives
    // {3, 5, 4, 6}. Any ink makes right at least 1, so a right of 0 at the end means none was
    // found.
    nuvik::GPixelBox box{width, height, 0, 0};
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (pixel(x, y) == 0xFFFFFF) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    }
    return box.right == 0 ? nuvik::GPixelBox{0, 0, 0, 0} : box;
}

TEST(RasterTextTest, GlyphsStandWhereQtsStandOnTheBaseline) {
    constexpr int kSide = 300;
    for (const char* family : {"DejaVu Sans", "Liberation Serif", "Liberation Mono"}) {
        for (const char* text : {"Hi", "fly Wq", "Zintu"}) {
            QImage image(kSide, kSide, QImage::Format_RGB32);
            nuvik::QtCanvas qt(&image);
            nuvik::RasterCanvas raster(kSide, kSide);
            const GFontChoice font{family, 30, false, false};
            // A new QImage has uninitialised pixels, which inkOf would take for ink, so it is
            // erased before drawing.
            qt.erase();
            for (nuvik::GCanvas* canvas :
                 {static_cast<nuvik::GCanvas*>(&qt), static_cast<nuvik::GCanvas*>(&raster)}) {
                canvas->setPenColor(0);
                canvas->setFont(font);
                canvas->drawText({20, 100}, text);
            }
            // The mask drops the alpha byte, which would otherwise keep a white pixel from
            // equalling 0xFFFFFF.
            const nuvik::GPixelBox want = inkOf(kSide, kSide, [&](int x, int y) {
                return static_cast<int>(image.pixel(x, y) & 0xFFFFFF);
            });
            const nuvik::GPixelBox got =
                inkOf(kSide, kSide, [&](int x, int y) { return raster.pixel(x, y); });
            const std::string where = std::string(family) + " \"" + text + "\"";
            // The right edge may be 2 pixels off where the other sides get 1, as small differences
            // in glyph widths add up along the text.
            EXPECT_LE(std::abs(got.left - want.left), 1) << where;
            EXPECT_LE(std::abs(got.right - want.right), 2) << where;
            EXPECT_LE(std::abs(got.top - want.top), 1) << where;
            EXPECT_LE(std::abs(got.bottom - want.bottom), 1) << where;
        }
    }
}

// At one byte a pixel, a square of 200000 by 200000 would take 40 GB. Measuring must therefore
// work without a glyph bitmap, and drawing must leave the text out, so the canvas stays white.
TEST(RasterTextTest, HugeSizesMeasureWithoutDrawingGlyphsOfGigabytes) {
    nuvik::RasterCanvas raster(50, 50);
    raster.setFont(GFontChoice{"DejaVu Sans", 200000, false, false});
    EXPECT_GT(raster.textWidth("Hi"), 100000);
    raster.drawText({5, 30}, "Hi");
    for (int y = 0; y < raster.height(); y++) {
        for (int x = 0; x < raster.width(); x++)
            ASSERT_EQ(raster.pixel(x, y), 0xFFFFFF);
    }
}

TEST(RasterTextTest, WithoutFontFilesTextIsLeftOutAndMeasuresNothing) {
    // The folder list is shared by the whole process, so a copy is kept before it is replaced. The
    // checks up to the restore are EXPECTs, because an ASSERT returning early would leave later
    // tests without fonts.
    const std::vector<std::string> saved = nuvik::rasterFontFolders();
    nuvik::setRasterFontFolders({"/nonexistent"});
    nuvik::RasterCanvas raster(50, 50);
    raster.setFont(GFontChoice{"Courier", 12, false, false});
    raster.drawText({5, 30}, "Hi");
    EXPECT_EQ(raster.textWidth("Hi"), 0);
    EXPECT_EQ(nuvik::resolveRasterFontFamily("Courier"), "");
    nuvik::setRasterFontFolders(saved);
    // Shows that the failed lookup above isn't remembered once the folders are back.
    EXPECT_EQ(nuvik::resolveRasterFontFamily("Courier"), "Liberation Mono");
}

}  // namespace
