// Font strings: the grammar of family, style and size, the family aliases, and
// the errors, on the portable parser alone.
#include "gplatform.h"
#include "graphics-test.h"

namespace {

using nuvik::gplatform::parseFont;

// Runs parseFont on a font string and a starting state, and compares the family, style and size
// that come out, or the error message. The state goes through parsed, which hands its fields to
// parseFont to overwrite, so a part the string leaves out shows up as the starting value. Equality
// and the stream operator let EXPECT_EQ compare whole states and print them when they differ.
struct FontState {
    std::string family;
    // 0 is plain, 1 bold, 2 italic and 3 both, as the cases below show.
    int style;
    int size;
    bool operator==(const FontState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FontState& state) {
    return out << state.family << "/" << state.style << "/" << state.size;
}

// The state is taken by value, so parseFont changes a copy and the caller's start stays the same
// for the next case.
FontState parsed(const std::string& font, FontState state = {"Default", 0, 10}) {
    parseFont(font, state.family, state.style, state.size);
    return state;
}

using FontStringTest = GraphicsTest;

TEST_F(FontStringTest, PartsOverwriteOnlyWhatTheStringGives) {
    struct Case {
        std::string font;
        FontState expected;
    };
    // Style 2 differs from plain, so a kept style can be told from a reset one: "Courier" leaves
    // 2, "Courier-18" gives 0.
    const FontState start{"Default", 2, 10};
    for (const Case& c : {
             Case{"Courier-Bold-24", {"Courier", 1, 24}},
             Case{"Courier-18", {"Courier", 0, 18}},  // a size right after the family: plain
             Case{"Courier-Italic", {"Courier", 2, 10}},
             Case{"Courier", {"Courier", 2, 10}},
             Case{"*-Bold-*", {"Default", 1, 10}},
             Case{"*-*-36", {"Default", 2, 36}},
             Case{"Courier-bolditalic-9", {"Courier", 3, 9}},
             Case{"Times-PLAIN- 12 ", {"Times", 0, 12}},
             Case{"SansSerif-Bold-12", {"Helvetica Neue", 1, 12}},
             Case{"serif-*-*", {"Times New Roman", 2, 10}},
             Case{"Monospaced-*-*", {"Courier New", 2, 10}},
             Case{"system-*-*", {"Arial", 2, 10}},
             Case{"Dialog-*-*", {"Arial", 2, 10}},
             Case{"DialogInput-*-*", {"Arial", 2, 10}},
         }) {
        EXPECT_EQ(parsed(c.font, start), c.expected) << c.font;
    }
}

TEST_F(FontStringTest, BadStylesAndSizesAreReported) {
    const std::string kStyles = "; a style is Plain, Bold, Italic or BoldItalic, or * to keep it)";
    struct Case {
        std::string font;
        std::string message;
    };
    // "Courier--5" has an empty style between its dashes, not a negative size. After the second
    // dash the rest is the size, so "12-3" is reported whole.
    for (const Case& c : {
             Case{"Courier-Heavy-12",
                  "Illegal style: Heavy (in the font Courier-Heavy-12" + kStyles},
             Case{"Courier-",
                  "Illegal style: \"\" (the font Courier- has no style after its "
                  "\"-\"" +
                      kStyles},
             Case{"Courier--5",
                  "Illegal style: \"\" (the font Courier--5 has no style after its "
                  "\"-\"" +
                      kStyles},
             Case{"Courier-Bold-big", "stringToInteger: Illegal integer format (big)"},
             Case{"Courier-Bold-12-3", "stringToInteger: Illegal integer format (12-3)"},
         }) {
        EXPECT_EQ(errorMessageOf([&] { parsed(c.font); }), c.message) << c.font;
    }
}

}  // namespace
