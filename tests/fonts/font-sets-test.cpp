// font-sets-test: font lookup on machines with other fonts than the project's,
// each group of tests run under a font configuration of its own (CMakeLists.txt):
// the library's stand-ins where only DejaVu is installed, and the default faces
// where none of the families or their stand-ins are.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "errortest.h"
#include "gbackend.h"
#include "gplatform.h"
#include "gwindow-qt.h"
#include "gwindow.h"
#include "zintu-file-read.h"
#include "zintu-graphics.h"

namespace {

struct Lookup {
    const char* family;
    const char* drawnWith;  // empty: not known at all
};

void expectLookups(std::initializer_list<Lookup> lookups) {
    for (const Lookup& lookup : lookups) {
        EXPECT_EQ(nuvik::graphicsBackend().resolveFontFamily(lookup.family), lookup.drawnWith)
            << lookup.family;
    }
}

// Only DejaVu: the library's second stand-in of each classic family.
TEST(StandIns, ClassicFamiliesAreDrawnWithDejaVu) {
    expectLookups({{"Courier", "DejaVu Sans Mono"},
                   {"Courier New", "DejaVu Sans Mono"},
                   {"Arial", "DejaVu Sans"},
                   {"Helvetica", "DejaVu Sans"},
                   {"Geneva", "DejaVu Sans"},
                   {"Times New Roman", "DejaVu Serif"},
                   {"dejavu sans", "DejaVu Sans"},
                   {"Nosuch", ""}});
}

class DefaultFaces : public CatchableErrors {};

// Only FreeFont: a classic family without any stand-in gets the default face
// of its kind; a family no configuration could provide stays unknown.
TEST_F(DefaultFaces, ClassicFamiliesFallBackAndUnknownOnesStayUnknown) {
    expectLookups({{"Courier", "FreeMono"}, {"Courier New", "FreeMono"}, {"Nosuch", ""}});
    for (const char* family : {"Geneva", "Arial", "Helvetica", "Times New Roman"})
        EXPECT_NE(nuvik::graphicsBackend().resolveFontFamily(family), "") << family;

    GWindow window(200, 100);
    window.setFont("Courier-Bold-23");
    EXPECT_EQ(window.getFont(), "Courier-Bold-23");
    EXPECT_GT(window.getStringWidth("X"), 5);
    EXPECT_EQ(errorMessageOf([&] { window.setFont("Nosuch-Bold-12"); }),
              "Unknown font Nosuch-Bold-12;");
    window.setFont("Default-10");  // Geneva, drawn with the default sans face
    EXPECT_GT(window.getStringWidth("abc"), 0);
}

TEST_F(DefaultFaces, ThePuzzleDrawsEveryCharacterOfItsBoard) {
    Grid<char> grid;
    coord start{};
    readMaze(grid, start, ZINTU_PUZZLE_FILE);
    ZintuDisplay display;
    display.drawBoard(grid);
    QImage image = nuvik::bufferSnapshot();
    const int ratio = static_cast<int>(image.devicePixelRatio());
    int cellsWithoutGlyph = 0;
    for (int row = 0; row < grid.numRows(); row++) {
        for (int col = 0; col < grid.numCols(); col++) {
            if (grid[row][col] == ' ') continue;
            const int left = static_cast<int>(display.getOriginX() + col * display.getCellSize());
            const int top = static_cast<int>(display.getOriginY() + row * display.getCellSize());
            const int side = static_cast<int>(display.getCellSize());
            bool black = false;
            for (int y = top + 3; y < top + side - 3 && !black; y++) {
                for (int x = left + 3; x < left + side - 3 && !black; x++)
                    black = (image.pixel(x * ratio, y * ratio) & 0xFFFFFF) == 0;
            }
            if (!black) cellsWithoutGlyph++;
        }
    }
    EXPECT_EQ(cellsWithoutGlyph, 0);
}

}  // namespace
