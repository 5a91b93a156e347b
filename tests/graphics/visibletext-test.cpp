// visibletext-test: which drawn strings stay visible: a fill, an image or an
// erase that sets every pixel of a string's box takes it away; text drawn
// over text keeps both; the oldest go first beyond the bound.
#include "visibletext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuvik::GPixelBox;
using nuvik::VisibleText;

TEST(VisibleText, CoverOfTheWholeBoxTakesAStringAwayAndNothingLessDoes) {
    struct Case {
        const char* what;
        GPixelBox cover;
        const char* left;
    };
    const Case cases[] = {
        {"the same box", {10, 10, 40, 20}, "b"},
        {"a larger box", {0, 0, 100, 100}, ""},
        {"a box one pixel short", {10, 10, 39, 20}, "a\nb"},
        {"a box beside it", {40, 10, 60, 20}, "a"},
        {"nothing", {0, 0, 0, 0}, "a\nb"},
    };
    for (const Case& c : cases) {
        VisibleText texts;
        texts.drawn({10, 10, 40, 20}, "a");
        texts.drawn({40, 10, 60, 20}, "b");
        texts.covered(c.cover);
        EXPECT_EQ(texts.lines(), c.left) << c.what;
    }
}

TEST(VisibleText, TextOverTextKeepsBothAndTheVersionMovesOnlyWithAChange) {
    VisibleText texts;
    texts.drawn({0, 0, 10, 10}, "1");
    texts.drawn({0, 0, 10, 10}, "2");
    texts.drawn({0, 0, 10, 10}, "");  // draws nothing
    EXPECT_EQ(texts.lines(), "1\n2");
    const unsigned seen = texts.version();
    texts.covered({50, 50, 60, 60});
    EXPECT_EQ(texts.version(), seen);
    texts.erased();
    EXPECT_EQ(texts.lines(), "");
    EXPECT_NE(texts.version(), seen);
}

TEST(VisibleText, BeyondTheBoundTheOldestGoFirst) {
    VisibleText texts;
    for (std::size_t i = 0; i <= VisibleText::kMostTexts; i++)
        texts.drawn({0, 0, 1, 1}, std::to_string(i));
    const std::string lines = texts.lines();
    EXPECT_EQ(lines.substr(0, 2), "1\n");
    EXPECT_EQ(lines.substr(lines.size() - 4), std::to_string(VisibleText::kMostTexts));
}

}  // namespace
