// terminaltext: the program's output read as a terminal reads it: text in
// styles, with the carriage return and the backspace as moves of the place
// the next text goes. The console views (Qt's, the web's) show what it gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvik {

/// How a piece of text is shown: colours as indices into the 16 terminal
/// colours (0 to 7 the normal ones, 8 to 15 the bright ones), or
/// kDefaultColour for the stream's own (output black, errors red) and the
/// view's background.
struct TerminalStyle {
    static constexpr int kDefaultColour = -1;
    int foreground = kDefaultColour;
    int background = kDefaultColour;
    bool bold = false;

    bool operator==(const TerminalStyle&) const = default;
};

/// What a piece of the text asks of the view.
enum class TerminalStep {
    text,            ///< show `text` in `style` where the next text goes
    carriageReturn,  ///< the next text goes to the start of the current line, over what is there
    backspace,       ///< the next text goes one character back, not past the line's start
};

/// One piece of the text; `text` is empty for the moves.
struct TerminalPiece {
    TerminalStep step = TerminalStep::text;
    std::u16string text;
    TerminalStyle style;
};

/// The colour `index` (0 to 15) as 0xRRGGBB.
std::uint32_t terminalColour(int index);

/**
 * Reads a stream of text as a terminal does, piece by piece of any size.
 *
 * Line feeds, tabs and the console's start-own-line mark stay in the text; a
 * carriage return and a backspace become moves (a carriage return just before
 * a line feed is that line end). The select-graphic-rendition sequences
 * (ESC [ ... m) set the style: 0 resets, 1 bold, 22 not bold, 30 to 37 and 90
 * to 97 the foreground, 40 to 47 and 100 to 107 the background, 39 and 49
 * their defaults; the others change nothing. Every other escape sequence
 * (cursor moves, window titles, character sets) and every other C0 control
 * character is left out. A sequence split between pieces is joined; a line
 * feed ends any sequence, so text after a broken one is never lost.
 */
class TerminalParser {
  public:
    /// Reads the next piece of the stream, appending what it holds to `out`
    /// (a text piece merged into the last one of the same style).
    void parse(std::u16string_view text, std::vector<TerminalPiece>& out);

    /// The style the next text gets.
    const TerminalStyle& style() const { return style_; }

  private:
    enum class State { text, escape, escapeIntermediate, csi, string, stringEscape };

    void addText(std::u16string_view text, std::vector<TerminalPiece>& out);
    void addStep(TerminalStep step, std::vector<TerminalPiece>& out);
    void control(char16_t c, std::vector<TerminalPiece>& out);
    void escape(char16_t c, std::vector<TerminalPiece>& out);
    void csi(char16_t c, std::vector<TerminalPiece>& out);
    void selectGraphicRendition();

    State state_ = State::text;
    bool carriageReturnPending_ = false;
    bool csiPrivate_ = false;  // a private or intermediate byte: not SGR
    std::vector<int> params_;  // the numbers of the CSI sequence read so far
    TerminalStyle style_;
};

}  // namespace nuvik
