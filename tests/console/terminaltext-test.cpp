// terminaltext-test: the program's output read as a terminal reads it:
// styles, carriage returns and backspaces kept, other sequences left out,
// whether the text comes whole or one character at a time.
#include "terminaltext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nuvik::TerminalParser;
using nuvik::TerminalPiece;
using nuvik::TerminalStep;
using nuvik::TerminalStyle;

// The pieces in one line: moves as <CR> and <BS>, text in a style other than
// the default after its style, such as {f1 b4 B} (foreground 1, background 4,
// bold).
std::u16string described(const std::vector<TerminalPiece>& pieces) {
    std::u16string text;
    for (const TerminalPiece& piece : pieces) {
        if (piece.step == TerminalStep::carriageReturn) {
            text += u"<CR>";
        } else if (piece.step == TerminalStep::backspace) {
            text += u"<BS>";
        } else {
            const TerminalStyle& s = piece.style;
            if (!(s == TerminalStyle())) {
                std::string style;
                if (s.foreground >= 0) style += " f" + std::to_string(s.foreground);
                if (s.background >= 0) style += " b" + std::to_string(s.background);
                if (s.bold) style += " B";
                text += u'{' + std::u16string(style.begin() + 1, style.end()) + u'}';
            }
            text += piece.text;
        }
    }
    return text;
}

struct TerminalCase {
    const char* name;
    std::u16string written;
    std::u16string shown;
};

class TerminalText : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalText, ReadsAsATerminalWholeOrInPieces) {
    const TerminalCase& c = GetParam();
    TerminalParser whole;
    std::vector<TerminalPiece> pieces;
    whole.parse(c.written, pieces);
    EXPECT_EQ(described(pieces), c.shown);

    // A sequence or a CR LF split between two reads is read as one.
    TerminalParser bytewise;
    std::vector<TerminalPiece> fromSingles;
    for (char16_t unit : c.written)
        bytewise.parse(std::u16string_view(&unit, 1), fromSingles);
    EXPECT_EQ(described(fromSingles), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalText,
    testing::Values(
        TerminalCase{"PlainLinesAndTabs", u"a\tb\nc\n", u"a\tb\nc\n"},
        TerminalCase{"ProgressBar", u"\r10%\r20%\n", u"<CR>10%<CR>20%\n"},
        TerminalCase{"CrLfIsALineEnd", u"a\r\nb\r", u"a\nb"},
        TerminalCase{"Backspaces", u"ab\b\bX", u"ab<BS><BS>X"},
        TerminalCase{"ColourAndReset", u"\x1b[31mred\x1b[0m plain", u"{f1}red plain"},
        TerminalCase{"BrightBackgroundBold", u"\x1b[1;97;44mX\x1b[22;39;49mY\x1b[103mZ",
                     u"{f15 b4 B}XY{b11}Z"},
        TerminalCase{"EmptyParametersReset", u"\x1b[32mA\x1b[mB\x1b[;1mC", u"{f2}AB{B}C"},
        TerminalCase{"ManyColoursSkipped", u"\x1b[38;5;196mA\x1b[48;2;1;2;3;32mB", u"A{f2}B"},
        TerminalCase{"CursorAndScreenSequencesLeftOut",
                     u"\x1b[2J\x1b[H\x1b[?25lX\x1b[10;20H\x1b[1A", u"X"},
        TerminalCase{"PrivateSequenceEndingInMIsNoStyle", u"\x1b[>4;1mX", u"X"},
        TerminalCase{"TitlesAndLinksLeftOut",
                     u"\x1b]0;title\x07"
                     u"A\x1b]8;;http://x\x1b\\B",
                     u"AB"},
        TerminalCase{"CharacterSetsAndSavesLeftOut",
                     u"\x1b(Bok\x1b"
                     u"7\x1b"
                     u"8!",
                     u"ok!"},
        TerminalCase{"OtherControlsLeftOut",
                     std::u16string(u"a\x07"
                                    u"b\0c\x7f"
                                    u"d\x1b",
                                    9),
                     u"abcd"},
        TerminalCase{"UnendedTitleEndsAtTheLineEnd", u"\x1b]0;junk\nnext", u"\nnext"},
        TerminalCase{"BrokenSequenceEndsAtTheLineEnd", u"\x1b[31\nX", u"\nX"},
        TerminalCase{"ReportMarkAndStrayBytesStay",
                     u"\x02"
                     u"Error \u0085\u00e9",
                     u"\x02"
                     u"Error \u0085\u00e9"}),
    [](const testing::TestParamInfo<TerminalCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
