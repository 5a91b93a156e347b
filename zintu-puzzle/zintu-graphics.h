// zintu-graphics: ZintuDisplay, the puzzle board in its window, with the search's trial
// walk and the replay of the found walk animated on it.
#pragma once

#include <string>

#include "grid.h"
#include "gwindow.h"
#include "vector.h"
#include "zintu-types.h"

/// Side of the board's window, in pixels.
constexpr double kBoardWindowSize = 504;

/// Pause after each step of the trial walk (extend, veto, erase), in milliseconds.
constexpr double kTrialPauseMilliseconds = 20;

/// Pause for each replayed cell, in milliseconds.
constexpr double kReplayPauseMilliseconds = 100;

/**
 * Draws the puzzle board in a 504 by 504 window and animates the path search's trial
 * walk and the replay of the walk it found. Each cell is a white box framed in grey with
 * its character in the middle; a coloured marker inside the box shows its state. Every
 * animation step pauses so that the user can follow it.
 */
class ZintuDisplay {
  public:
    /// How the display waits after each animation step; the default is the window's
    /// `pause`, which shows the drawing and then sleeps.
    using PauseFunction = void (*)(double milliseconds);

    /// Makes the board's window (the program's first window is the graphics window).
    explicit ZintuDisplay(PauseFunction pauseFunction = nullptr);

    /// Clears the window and draws every cell of `grid` as a plain box with its
    /// character; forgets the trial walk and the replay.
    void drawBoard(const Grid<char>& grid);

    /// Adds `pos` to the trial walk and shows it as the walk's newest cell.
    void provisonallyMove(const coord& pos);

    /// Shows the trial cell `pos` as given up; the walk is not changed.
    void vetoProvisionalMove(const coord& pos);

    /// Blanks and removes the walk's newest cell `pos`; its earlier visits, if any, show
    /// again as older trial cells, and no cell is left showing as the newest.
    void eraseProvisionalMove(const coord& pos);

    /// One replay step: lights `pos`, then keeps it shaded until the numeral ends; a space
    /// ends the numeral and blanks its cells.
    void officiallyMove(const coord& pos);

    /// The side of one cell, in pixels, for the board last drawn.
    double getCellSize() const { return cellSize; }

    /// The left edge of the board last drawn, in window pixels.
    double getOriginX() const { return originX; }

    /// The top edge of the board last drawn, in window pixels; negative for a board
    /// taller than the window.
    double getOriginY() const { return originY; }

  private:
    void drawFilledBox(double x, double y, double width, double height,
                       const std::string& fillColor, const std::string& borderColor);
    void drawBox(double x, double y, double width, double height, const std::string& color);
    void drawCenteredDigit(char ch, double centerX, double centerY, const std::string& color);
    void drawMove(const coord& pos, const std::string& color);
    void redrawEarlierVisits(const coord& pos);
    void pauseFor(double milliseconds);

    // The rows of the board last drawn that can show in the window (a board with more
    // rows than columns reaches beyond its top and bottom edges).
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    double boxLeft(const coord& pos) const;
    double boxTop(const coord& pos) const;
    double boxSide() const;

    GWindow window;
    Grid<char> board;
    double cellSize = 0;
    double originX = 0;
    double originY = 0;
    Vector<coord> provisionalMoves;
    Vector<coord> shadowMoves;
    bool showsCharacters = true;
    PauseFunction pauseFn;
};
