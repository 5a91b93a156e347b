// Colour texts: names in any case with blanks or underscores, "#" and hex
// digits, their errors, the packed form back to text, and the lazy table.
#include "graphics-test.h"
#include "gwindow.h"
#include "gwindowpriv.h"

namespace {

using ColorTest = GraphicsTest;

// Ends the message for unknown names only; malformed hex texts get a shorter message without it.
const std::string kWhereNamesAre =
    " (the colour names are listed in docs/colors.md and at convertColorToRGB in gwindow.h; or "
    "write \"#RRGGBB\")";

TEST_F(ColorTest, TextsBecomePackedColours) {
    struct Case {
        std::string text;
        int rgb;
    };
    // Names match after case, blanks and underscores are dropped. Hex digits are read as one
    // number, so "#fff" is 0x000FFF and not white as in CSS, and blanks among them are skipped. An
    // empty text gives -1, meaning no colour. Where names clash, "green" is 0x00FF00 and not the
    // CSS value 0x008000.
    for (const Case& c : {
             Case{"#2222aa", 0x2222AA},
             Case{"Light Gray", 0xBFBFBF},
             Case{"LIGHT_GRAY", 0xBFBFBF},
             Case{"lightGray", 0xBFBFBF},
             Case{" light gray ", 0xBFBFBF},
             Case{"White", 0xFFFFFF},
             Case{"pink", 0xFFAFAF},
             Case{"orange", 0xFFC800},
             Case{"dark_gray", 0x595959},
             Case{"Black", 0},
             Case{"#fff", 0x000FFF},
             Case{"#ff0000 ", 0xFF0000},
             Case{"# FF", 0xFF},
             Case{"", -1},
             // Eight digits are #AARRGGBB, whatever the alpha pair.
             Case{"#7f00ff00", 0x00FF00},
             Case{"#80ff0000", 0xFF0000},
             Case{"#FFFFFFFF", 0xFFFFFF},
             // The CSS names, where the thirteen's values win.
             Case{"navy", 0x000080},
             Case{"NAVY", 0x000080},
             Case{"Rebecca Purple", 0x663399},
             Case{"light_goldenrod_yellow", 0xFAFAD2},
             Case{"aliceblue", 0xF0F8FF},
             Case{"yellowgreen", 0x9ACD32},
             Case{"green", 0x00FF00},
             Case{"gray", 0x999999},
             Case{"grey", 0x999999},
             Case{"Light Grey", 0xBFBFBF},
         }) {
        EXPECT_EQ(convertColorToRGB(c.text), c.rgb) << '"' << c.text << '"';
    }
}

TEST_F(ColorTest, BadTextsNameTheCallersText) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Messages quote the text as the caller wrote it, capitals included, and start with setColor
    // even though the conversion is called directly here. A hyphen is not dropped, so "light-gray"
    // is unknown.
    for (const Case& c : {
             Case{"Purpel", "setColor: Undefined color - Purpel" + kWhereNamesAre},
             Case{"light-gray", "setColor: Undefined color - light-gray" + kWhereNamesAre},
             Case{"zzz", "setColor: Undefined color - zzz" + kWhereNamesAre},
             Case{"#xyz", "setColor: Illegal color - #xyz"},
             Case{"#12345g", "setColor: Illegal color - #12345g"},
             Case{"#", "setColor: Illegal color - #"},
             Case{"#ffffffffff", "setColor: Illegal color - #ffffffffff"},
         }) {
        EXPECT_EQ(errorMessageOf([&] { convertColorToRGB(c.text); }), c.message);
    }
}

TEST_F(ColorTest, PackedColoursAreWrittenAsUpperCaseHex) {
    EXPECT_EQ(convertRGBToColor(0x2222AA), "#2222AA");
    EXPECT_EQ(convertRGBToColor(0), "#000000");
    EXPECT_EQ(convertRGBToColor(-1), "");
    // Only the low 24 bits are written: 0x1000000 leaves 000000, and -2, which is 0xFFFFFFFE,
    // leaves FFFFFE. -1 is the exception and gives the empty text.
    EXPECT_EQ(convertRGBToColor(0x1000000), "#000000");
    EXPECT_EQ(convertRGBToColor(-2), "#FFFFFE");
}

TEST_F(ColorTest, TableIsFilledByTheFirstNameLookupOnly) {
    convertColorToRGB("#123456");
    convertColorToRGB("");
    // Hex and empty texts are answered without the table. This needs a table still empty when the
    // test starts.
    EXPECT_EQ(nuvik::colorTableSize(), 0);
    convertColorToRGB("red");
    // Looking up one name enters all thirteen at once.
    EXPECT_EQ(nuvik::colorTableSize(), 13);
}

TEST_F(ColorTest, CanonicalNamesDropBlanksAndUnderscoresOnly) {
    // Tabs and line ends count as blanks too.
    EXPECT_EQ(nuvik::canonicalColorName("\tLight_Gray\r\n"), "lightgray");
    EXPECT_EQ(nuvik::canonicalColorName("Light-Gray"), "light-gray");
}

}  // namespace
