// zintu-graphics: the board display's drawing and its animation steps.
#include "zintu-graphics.h"

#include <algorithm>
#include <cmath>

#include "foreach.h"
#include "strlib.h"

namespace {

const std::string kActiveProvisionalMoveColor = "#2222aa";
const std::string kProvisionalMoveColor = "#ccccff";
const std::string kVetoMoveColor = "#ff4444";
const std::string kMoveColor = "#44aa44";
const std::string kShadowMoveColor = "#ccffcc";

// The board spans this many pixels across, leaving a margin of 18 on each side.
constexpr double kBoardSpan = 468;
constexpr double kBoxInset = 2;
constexpr double kMarkerInset = 8;
constexpr double kFontScale = 0.7;

}  // namespace

ZintuDisplay::ZintuDisplay(PauseFunction pauseFunction)
    : window(kBoardWindowSize, kBoardWindowSize), pauseFn(pauseFunction) {}

void ZintuDisplay::drawBoard(const Grid<char>& grid) {
    window.clear();
    board = grid;
    provisionalMoves.clear();
    shadowMoves.clear();
    // A board without columns has no cells, and its cell size would be infinite.
    if (grid.numCols() == 0) return;

    cellSize = kBoardSpan / grid.numCols();
    originX = (kBoardWindowSize - grid.numCols() * cellSize) / 2;
    originY = (kBoardWindowSize - grid.numRows() * cellSize) / 2;
    int fontSize = static_cast<int>(cellSize * kFontScale);
    window.setFont("Courier-Bold-" + integerToString(fontSize));
    // Size 0 would draw at the window's default size, each character far larger than
    // its cell (above 327 columns): such a board shows its cells without characters.
    showsCharacters = fontSize >= 1;

    // Rows that lie wholly outside the window leave no pixel, and a tall board may
    // have millions of them.
    int lastRow = lastVisibleRow();
    for (int row = firstVisibleRow(); row <= lastRow; row++) {
        for (int col = 0; col < grid.numCols(); col++) {
            coord pos{row, col};
            double left = boxLeft(pos);
            double top = boxTop(pos);
            double side = boxSide();
            drawFilledBox(left, top, side, side, "White", "Gray");
            drawCenteredDigit(grid.get(row, col), left + side / 2, top + side / 2, "Black");
        }
    }
}

void ZintuDisplay::provisonallyMove(const coord& pos) {
    if (!provisionalMoves.isEmpty()) {
        drawMove(provisionalMoves[provisionalMoves.size() - 1], kProvisionalMoveColor);
    }
    provisionalMoves.add(pos);
    drawMove(pos, kActiveProvisionalMoveColor);
    pauseFor(kTrialPauseMilliseconds);
}

void ZintuDisplay::vetoProvisionalMove(const coord& pos) {
    drawMove(pos, kVetoMoveColor);
    pauseFor(kTrialPauseMilliseconds);
}

void ZintuDisplay::eraseProvisionalMove(const coord& pos) {
    drawMove(pos, "White");
    provisionalMoves.remove(provisionalMoves.size() - 1);
    redrawEarlierVisits(pos);
    pauseFor(kTrialPauseMilliseconds);
}

void ZintuDisplay::officiallyMove(const coord& pos) {
    bool endsNumeral = board[pos.row][pos.col] == ' ';
    if (endsNumeral) {
        FOR_EACH(coord shadow, shadowMoves) {
            drawMove(shadow, "White");
        }
        shadowMoves.clear();
    }
    drawMove(pos, kMoveColor);
    pauseFor(kReplayPauseMilliseconds);
    if (endsNumeral) {
        drawMove(pos, "White");
    } else {
        shadowMoves.add(pos);
        drawMove(pos, kShadowMoveColor);
    }
}

void ZintuDisplay::drawFilledBox(double x, double y, double width, double height,
                                 const std::string& fillColor, const std::string& borderColor) {
    window.setColor(fillColor);
    window.fillRect(x, y, width, height);
    window.setColor(borderColor);
    window.drawRect(x, y, width, height);
}

void ZintuDisplay::drawBox(double x, double y, double width, double height,
                           const std::string& color) {
    window.setColor(color);
    window.drawRect(x, y, width, height);
}

void ZintuDisplay::drawCenteredDigit(char ch, double centerX, double centerY,
                                     const std::string& color) {
    // A cell the file left unset holds the zero character: it shows as an empty box.
    if (ch == '\0' || !showsCharacters) return;
    std::string text(1, ch);
    double width = window.getStringWidth(text);
    double ascent = window.getFontAscent();
    window.setColor(color);
    window.drawString(text, centerX - width / 2, centerY + ascent / 2);
}

void ZintuDisplay::drawMove(const coord& pos, const std::string& color) {
    if (pos.row < firstVisibleRow() || pos.row > lastVisibleRow()) return;  // leaves no pixel
    double markerSide = cellSize - 2 * kMarkerInset;
    drawFilledBox(originX + pos.col * cellSize + kMarkerInset,
                  originY + pos.row * cellSize + kMarkerInset, markerSide, markerSide, color,
                  color);
    double left = boxLeft(pos);
    double top = boxTop(pos);
    double side = boxSide();
    drawBox(left, top, side, side, "Gray");
    drawCenteredDigit(board[pos.row][pos.col], left + side / 2, top + side / 2, "Black");
}

// Every other cell of the walk already shows the older cells' colour (the newest cell
// was redrawn so when the erased one was added), so only the erased cell's earlier
// visits need drawing again. Redrawing the whole walk would cost a long walk several
// times the drawing of one step.
void ZintuDisplay::redrawEarlierVisits(const coord& pos) {
    for (int i = 0; i < provisionalMoves.size(); i++) {
        if (provisionalMoves[i] == pos) drawMove(pos, kProvisionalMoveColor);
    }
}

void ZintuDisplay::pauseFor(double milliseconds) {
    if (pauseFn != nullptr) {
        pauseFn(milliseconds);
    } else {
        pause(milliseconds);
    }
}

// A row of margin on each side covers frames and glyphs at a cell's edge. Computed in
// doubles and clamped to the board, so that the far rows of a huge board stay in an int.
int ZintuDisplay::firstVisibleRow() const {
    if (cellSize <= 0) return 0;
    double row = std::floor(-originY / cellSize) - 1;
    return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(board.numRows())));
}

int ZintuDisplay::lastVisibleRow() const {
    if (cellSize <= 0) return board.numRows() - 1;
    double row = std::floor((kBoardWindowSize - originY) / cellSize) + 1;
    return static_cast<int>(std::clamp(row, -1.0, static_cast<double>(board.numRows() - 1)));
}

double ZintuDisplay::boxLeft(const coord& pos) const {
    return originX + pos.col * cellSize + kBoxInset;
}

double ZintuDisplay::boxTop(const coord& pos) const {
    return originY + pos.row * cellSize + kBoxInset;
}

double ZintuDisplay::boxSide() const {
    return cellSize - 2 * kBoxInset;
}
