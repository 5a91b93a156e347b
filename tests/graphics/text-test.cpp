// Text: font strings through the window, which families are known, drawing
// glyphs on the baseline, and widths and metrics.
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <map>
#include <string>

#include "gplatform.h"
#include "pixels.h"
#include "gwindow.h"

namespace {

// Gives each test a blank page and a black pen. The font is not set here, so a test either sets
// its own or relies on the one the window starts with.
class TextTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        window = new GWindow(200, 100);  // one window per process: never freed
        // Later GWindow objects share the first one's state, so page and pen are set outright and
        // not taken to be fresh.
        window->clear();
        window->setColor("black");
    }
    GWindow* window = nullptr;
};

TEST_F(TextTest, FontStringsRoundTripThroughTheWindow) {
    EXPECT_EQ(window->getFont(), "Default-10");
    struct Step {
        std::string set;
        std::string expected;
    };
    // The steps form a chain: a * or a missing part is filled from the font the step before left,
    // so their order matters. "Courier-Italic" keeps 18 from "Courier-18", and "Courier-Bold-*"
    // after the unknown Nosuch takes 9 from the font in use, not the 12 written beside Nosuch. A
    // new style replaces the old one: Italic followed by Bold gives Bold.
    for (const Step& step : {
             Step{"Courier-Bold-24", "Courier-Bold-24"},
             Step{"Courier-18", "Courier-18"},
             Step{"Courier-Italic", "Courier-Italic-18"},
             Step{"*-Bold-*", "Courier-Bold-18"},
             Step{"*-*-36", "Courier-Bold-36"},
             Step{"Courier-bolditalic-9", "Courier-BoldItalic-9"},
             Step{"Nosuch-12; Courier-Bold-*", "Courier-Bold-9"},
             Step{"SansSerif-Bold-12", "Helvetica Neue-Bold-12"},
             Step{"System", "System-Bold-12"},  // a bare family is stored as written
             Step{"System-Plain-10", "Arial-10"},
             Step{"Nosuch", "Arial-10"},  // an unknown bare family is ignored
             Step{"Default-10", "Default-10"},
         }) {
        window->setFont(step.set);
        EXPECT_EQ(window->getFont(), step.expected) << step.set;
    }
}

TEST_F(TextTest, UnknownFamiliesAndBadStylesLeaveTheFontAlone) {
    window->setFont("Courier-Bold-12");
    // With a style and a size the unknown family is an error, while the bare "Nosuch" of the test
    // above is ignored.
    EXPECT_EQ(errorMessageOf([&] { window->setFont("Nosuch-Bold-12"); }),
              "Unknown font Nosuch-Bold-12;");
    EXPECT_EQ(errorMessageOf([&] { window->setFont("Courier-Heavy-12"); }),
              "Illegal style: Heavy (in the font Courier-Heavy-12; a style is Plain, Bold, Italic "
              "or BoldItalic, or * to keep it)");
    // The unknown first choice is passed over, and the error comes from the size of the second.
    EXPECT_EQ(errorMessageOf([&] { window->setFont("Nosuch-12;Courier-Bold-x"); }),
              "stringToInteger: Illegal integer format (x)");
    // One check after the three failures is enough: had any of them changed family, style or size
    // before failing, the change would still show here.
    EXPECT_EQ(window->getFont(), "Courier-Bold-12");
}

TEST_F(TextTest, ClassicFamiliesAreKnownAndNosuchIsNot) {
    using nuvik::gplatform::getFontNumber;
    for (const char* family :
         {"Default", "Geneva", "Chicago", "System", "Courier", "Courier New", "Arial",
          "Times New Roman", "Helvetica", "Helvetica Neue", "courier", "DEFAULT"}) {
        EXPECT_NE(getFontNumber(family), -1) << family;
    }
    // 0 is the number of a known family, so callers must compare with -1 and must not take 0 for
    // "not found".
    EXPECT_EQ(getFontNumber("Chicago"), 0);
    EXPECT_EQ(getFontNumber("Nosuch"), -1);
    EXPECT_EQ(getFontNumber(""), -1);
}

// Switches the C library's case rules to Turkish, where "I" does not lower to
// "i", for the life of the object: an installed Turkish locale, else the one
// the build generates.
class TurkishCaseRules {
  public:
    // setlocale with a null name only asks for the current setting. Its result may be overwritten
    // by the next setlocale call, so it is copied into a string before use() makes one.
    TurkishCaseRules() : saved(std::setlocale(LC_CTYPE, nullptr)) {
        active = use("tr_TR.ISO-8859-9") || use("tr_TR.UTF-8");
#ifdef NUVIK_TEST_LOCALE_DIR
        // LOCPATH tells the C library where to look for locale files, so it is set before the
        // second attempt, and only when no installed locale would do.
        if (!active) {
            setenv("LOCPATH", NUVIK_TEST_LOCALE_DIR, 1);
            active = use("tr_TR.ISO-8859-9");
        }
#endif
    }
    // Runs even if active is false, since use() may have switched to a locale whose rules then
    // turned out not to be Turkish.
    ~TurkishCaseRules() {
        std::setlocale(LC_CTYPE, saved.c_str());
        unsetenv("LOCPATH");
    }
    // A copy would put the old rules back at its own end, while the first object still counted on
    // the Turkish ones.
    TurkishCaseRules(const TurkishCaseRules&) = delete;
    TurkishCaseRules& operator=(const TurkishCaseRules&) = delete;

    // False means that no locale with the wanted rules was found; the test then has to skip, as it
    // would prove nothing.
    bool active = false;

  private:
    // Loading the locale is not enough: the result counts only if "I" really no longer lowers to
    // "i".
    static bool use(const char* name) {
        return std::setlocale(LC_CTYPE, name) != nullptr && std::tolower('I') != 'i';
    }
    std::string saved;
};

TEST_F(TextTest, SpecialFamilyNamesIgnoreTheEnvironmentsCaseRules) {
    TurkishCaseRules turkish;
    if (!turkish.active) GTEST_SKIP() << "no Turkish locale installed or generated";
    // The name contains an "I", so a lookup that lowered it by the C library's rules would not
    // arrive at "chicago".
    EXPECT_EQ(nuvik::gplatform::getFontNumber("CHICAGO"), 0);
    window->setFont("CHICAGO-12");
    EXPECT_EQ(window->getFont(), "CHICAGO-12");
    // Blanks and tabs after the semicolon are skipped. The family is kept as written, while the
    // style comes back in its standard spelling.
    window->setFont("Nosuch-9; \t DEFAULT-ITALIC-11");
    EXPECT_EQ(window->getFont(), "DEFAULT-Italic-11");
    window->drawString("Hi", 10, 50);  // looks the stored family up again
    EXPECT_FALSE(paintedPixels(buffer()).empty());
}

TEST_F(TextTest, StringSetsOnlyGlyphPixelsAboveTheBaseline) {
    window->setColor("blue");
    // A height of 10 paints the eleven rows 25 to 35, the same band that inBand tests below.
    window->fillRect(0, 25, 199, 10);  // under the baseline: must stay untouched
    window->setColor("red");
    window->setFont("Arial-Bold-20");
    // Neither letter has a part below the baseline, so the text should end at row 24, directly
    // above the blue band.
    window->drawString("Hi", 10, 24.6);  // the baseline rounds to row 25
    QImage image = buffer();
    int ascent = static_cast<int>(window->getFontAscent());
    int width = static_cast<int>(window->getStringWidth("Hi"));
    int glyphs = 0;
    int solid = 0;
    for (int y = 0; y < 100; y++) {
        for (int x = 0; x < 200; x++) {
            int colour = windowPixel(image, x, y);
            bool inBand = y >= 25 && y <= 35;
            if (inBand) {
                EXPECT_EQ(colour, 0x0000FF) << x << "," << y;
                continue;
            }
            if (colour == 0xFFFFFF) continue;
            // Every pixel that is not white counts as a glyph pixel, also one that is partly
            // covered on a scaled screen; solid counts those wholly in the pen colour.
            glyphs++;
            if (colour == 0xFF0000) solid++;
            EXPECT_LT(y, 25) << "glyph pixel below the baseline at " << x << "," << y;
            // The ascent bounds the text from above: with an ascent of 18, say, no pixel may lie
            // higher than row 7.
            EXPECT_GE(y, 25 - ascent) << x << "," << y;
            EXPECT_GE(x, 10);
            EXPECT_LE(x, 10 + width);
        }
    }
    // The loop's checks would all hold for a blank page, so these counts make sure that something
    // was drawn.
    EXPECT_GT(glyphs, 60);
    EXPECT_GT(solid, 30) << "the stems are in the pen colour";
}

// The colours of the image's device pixels, with their counts: glyphs may be
// drawn at device resolution, but never in blended colours.
std::map<int, int> coloursOf(const QImage& image) {
    std::map<int, int> colours;
    for (int y = 0; y < image.height(); y++) {
        for (int x = 0; x < image.width(); x++)
            colours[static_cast<int>(image.pixel(x, y) & 0xFFFFFF)]++;
    }
    return colours;
}

TEST_F(TextTest, GlyphPixelsTakeThePenColourWithoutBlending) {
    for (const char* font :
         {"Courier-Bold-24", "Arial-Italic-17", "Default-10", "Serif-BoldItalic-31"}) {
        SCOPED_TRACE(font);
        window->setColor("blue");
        // Covers the whole window, which also removes the text of the font before.
        window->fillRect(0, 0, 199, 99);
        window->setColor("red");
        window->setFont(font);
        window->drawString("Hi @gW", 10, 50);
        std::map<int, int> colours = coloursOf(buffer());
        // Smoothed edges would add shades between red and blue. The size is checked before the
        // lookups below, because operator[] on a map inserts a colour that is missing and would
        // change it.
        EXPECT_EQ(colours.size(), 2u) << "only the background and the pen colour";
        EXPECT_GT(colours[0xFF0000], 20);
        EXPECT_GT(colours[0x0000FF], 0);
    }
}

TEST_F(TextTest, TextRedrawnInTheBackgroundColourLeavesNoTrace) {
    window->setFont("Courier-Bold-24");
    window->setColor("black");
    window->drawString("Hi there", 5, 40);
    window->drawString("Wg", 120.4, 80.6);
    // The text must be there first, or the empty page at the end would prove nothing.
    ASSERT_GT(coloursOf(buffer())[0x000000], 50);
    window->setColor("white");
    window->drawString("Hi there", 5, 40);
    // The fractional position has to round the same way as for the black text; one pixel off would
    // leave black behind.
    window->drawString("Wg", 120.4, 80.6);
    EXPECT_TRUE(paintedPixels(buffer()).empty());
}

TEST_F(TextTest, WidthsAndMetricsComeFromTheCurrentFont) {
    window->setFont("Courier-Bold-25");
    EXPECT_EQ(window->getStringWidth(""), 0);
    double one = window->getStringWidth("X");
    EXPECT_GT(one, 10);
    EXPECT_LE(one, 32) << "a board character fits its 32-pixel box";
    EXPECT_EQ(window->getStringWidth("XXXX"), 4 * one) << "monospaced";
    EXPECT_EQ(textStringWidth(1, "XXXX"), 4 * one);
    double ascent = window->getFontAscent();
    double descent = window->getFontDescent();
    EXPECT_GT(ascent, 15);
    EXPECT_LE(ascent + descent, 32);
    EXPECT_GE(window->getFontHeight(), ascent + descent);

    window->setFont("Courier-Bold-50");
    // Twice the size should give about twice the width; 1.8 leaves room for widths rounded to
    // whole pixels. If one is 15, the new width must be over 27.
    EXPECT_GT(window->getStringWidth("X"), 1.8 * one) << "sizes are pixel sizes";
}

TEST_F(TextTest, ClosedWindowMeasuresButHasNoMetrics) {
    GWindow closed(1.0, 1.0);
    closed.close();
    // Measuring a string works on a closed handle, whereas the font's ascent and a change of font
    // are refused.
    EXPECT_GT(closed.getStringWidth("abc"), 0);
    EXPECT_EQ(errorMessageOf([&] { closed.getFontAscent(); }), "Graphics window has been closed");
    EXPECT_EQ(errorMessageOf([&] { closed.setFont("Courier-12"); }),
              "Graphics window has been closed");
}

TEST_F(TextTest, SizeZeroStillDrawsAndMeasures) {
    setPointSize(0);
    // The size is kept as 0 and not replaced by another value, yet measuring and drawing still
    // give visible text.
    EXPECT_EQ(getPointSize(), 0);
    EXPECT_GT(window->getStringWidth("abc"), 0);
    window->drawString("abc", 10, 50);
    EXPECT_FALSE(paintedPixels(buffer()).empty());
}

}  // namespace
