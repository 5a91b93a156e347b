// The graphics state: its defaults, the stack of colours and families, and
// the free accessors.
#include "graphics-test.h"
#include "gwindow.h"

#include <string>

namespace {

using StateTest = GraphicsTest;

TEST_F(StateTest, AccessorsNeedAWindow) {
    // The unary plus turns each captureless lambda into a plain function pointer. Every lambda has
    // a type of its own, so without it the list would have no common element type to loop over.
    for (auto action : {+[] { getStyle(); }, +[] { setStyle(1); }, +[] { getPointSize(); },
                        +[] { getCurrentX(); }, +[] { getCurrentY(); }}) {
        EXPECT_EQ(errorMessageOf(action), "initGraphics has not been called");
    }
    // Building a handle from a number opens no window, so the calls on it still fail the check.
    EXPECT_EQ(errorMessageOf([] { GWindow(1).saveGraphicsState(); }),
              "initGraphics has not been called");
    EXPECT_EQ(errorMessageOf([] { GWindow(1).setLineWidth(2); }),
              "initGraphics has not been called");
}

TEST_F(StateTest, NewWindowStartsFromTheDefaults) {
    GWindow window;
    EXPECT_EQ(getStyle(), 0);
    EXPECT_EQ(getPointSize(), 10);
    EXPECT_EQ(getCurrentX(), 0);
    EXPECT_EQ(getCurrentY(), 0);
    EXPECT_EQ(window.getColor(), "#000000");
    EXPECT_EQ(window.getFont(), "Default-10");
    // Style 0 has no part in the font string, as the line before shows; 3 reads BoldItalic, and
    // the size stays 10.
    setStyle(3);
    EXPECT_EQ(window.getFont(), "Default-BoldItalic-10");
    setPointSize(0);
    EXPECT_EQ(getPointSize(), 0);
}

TEST_F(StateTest, RestoreBringsBackColourAndFamilyButNotStyleOrSize) {
    GWindow window;
    window.saveGraphicsState();
    window.setColor("red");
    // Changes family, style and size in one call. The stack holds only the family of these, so the
    // restored font mixes the old family with the new style and size.
    window.setFont("Courier-Bold-24");
    window.restoreGraphicsState();
    EXPECT_EQ(window.getColor(), "#000000");
    EXPECT_EQ(window.getFont(), "Default-Bold-24");
}

TEST_F(StateTest, StatesComeBackInReverseOrder) {
    GWindow window;
    window.saveGraphicsState();
    window.setColor("red");
    window.setFont("Courier-12");
    window.saveGraphicsState();
    window.setColor("blue");
    window.restoreGraphicsState();
    EXPECT_EQ(window.getColor(), "#FF0000");
    EXPECT_EQ(window.getFont(), "Courier-12");
    window.restoreGraphicsState();
    EXPECT_EQ(window.getColor(), "#000000");
    // The size 12 set between the two saves outlives both restores.
    EXPECT_EQ(window.getFont(), "Default-12");
}

TEST_F(StateTest, EmptyStackAndClosedWindowAreReported) {
    GWindow window;
    window.setColor("red");
    EXPECT_EQ(errorMessageOf([&] { window.restoreGraphicsState(); }),
              "pop: Attempting to pop an empty stack");
    // The failed pop must leave the colour as it was.
    EXPECT_EQ(window.getColor(), "#FF0000");
    GWindow closed;
    closed.close();
    EXPECT_EQ(errorMessageOf([&] { closed.saveGraphicsState(); }),
              "Graphics window has been closed");
    // The accessors take no handle and read the state shared by the windows.
    EXPECT_EQ(getStyle(), 0) << "the accessors ignore closed handles";
}

TEST_F(StateTest, LineWidthStartsAtOneAndComesBackWithTheSavedState) {
    GWindow window;
    EXPECT_EQ(window.getLineWidth(), 1);
    window.setLineWidth(3);
    window.saveGraphicsState();
    window.setLineWidth(7);
    window.saveGraphicsState();
    // 100 is the largest width allowed. The restores must bring back 7 and then 3, the widths at
    // each save.
    window.setLineWidth(100);
    EXPECT_EQ(window.getLineWidth(), 100);
    window.restoreGraphicsState();
    EXPECT_EQ(window.getLineWidth(), 7);
    window.restoreGraphicsState();
    EXPECT_EQ(window.getLineWidth(), 3);
}

TEST_F(StateTest, LineWidthsOutsideTheRangeAreRefusedAndChangeNothing) {
    GWindow window;
    window.setLineWidth(2);
    // The last value is the smallest int. Written as one literal, 2147483648 would not fit an int
    // and the list's elements would no longer share a type.
    for (int bad : {0, -1, 101, -2147483647 - 1}) {
        EXPECT_EQ(
            errorMessageOf([&] { window.setLineWidth(bad); }),
            "setLineWidth: Line width must be from 1 to 100 pixels (" + std::to_string(bad) + ")");
    }
    // A check that ran after the assignment would show up here as one of the refused widths.
    EXPECT_EQ(window.getLineWidth(), 2);
    GWindow closed;
    closed.close();
    EXPECT_EQ(errorMessageOf([&] { closed.setLineWidth(2); }), "Graphics window has been closed");
}

}  // namespace
