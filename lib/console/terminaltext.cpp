// terminaltext: the escape sequences and control characters of the
// program's output, read as a terminal reads them.
#include "terminaltext.h"

#include "consoleview.h"  // kStartOwnLine

namespace nuvik {

namespace {

constexpr char16_t kEscape = 0x1B;
constexpr char16_t kBell = 0x07;
// Parameters past these are read but not kept: no sequence that sets a
// style needs more, and junk cannot grow the list without end.
constexpr std::size_t kMostParams = 32;
constexpr int kLargestParam = 9999;

constexpr std::uint32_t kColours[16] = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// A character shown as it is: the line feed, the tab and the mark with which
// a report starts a line of its own stay in the text; the other C0 control
// characters and DEL are left out. U+0080 to U+009F stay: the decoder gives
// them for stray bytes of a one-byte encoding, which must not be lost.
bool isShown(char16_t c) {
    if (c >= 0x20 && c != 0x7F) return true;
    return c == u'\n' || c == u'\t' || c == char16_t(consoleview::kStartOwnLine);
}

bool isControl(char16_t c) {
    return c < 0x20;
}

}  // namespace

std::uint32_t terminalColour(int index) {
    return index >= 0 && index < 16 ? kColours[index] : 0x000000;
}

void TerminalParser::parse(std::u16string_view text, std::vector<TerminalPiece>& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (state_ == State::text && !carriageReturnPending_) {
            // Plain text runs need no state: they are taken whole.
            const std::size_t runStart = at;
            while (at < text.size() && isShown(text[at]))
                ++at;
            if (at > runStart) addText(text.substr(runStart, at - runStart), out);
            if (at == text.size()) break;
        }
        const char16_t c = text[at++];
        switch (state_) {
            case State::text:
                control(c, out);
                break;
            case State::escape:
            case State::escapeIntermediate:
                escape(c, out);
                break;
            case State::csi:
                csi(c, out);
                break;
            case State::string:
                if (c == kBell) {
                    state_ = State::text;
                } else if (c == kEscape) {
                    state_ = State::stringEscape;
                } else if (c == u'\n') {
                    // A string never closed (junk) gives the lines after it back.
                    state_ = State::text;
                    control(c, out);
                }
                break;
            case State::stringEscape:
                state_ = State::text;
                if (c != u'\\') {  // not the string's terminator: a new sequence begins
                    state_ = State::escape;
                    escape(c, out);
                }
                break;
        }
    }
}

// In the text state: a character that is not plain text, or any character
// after a carriage return, which waits to see whether a line feed follows.
void TerminalParser::control(char16_t c, std::vector<TerminalPiece>& out) {
    if (carriageReturnPending_) {
        carriageReturnPending_ = false;
        if (c != u'\n') addStep(TerminalStep::carriageReturn, out);
    }
    if (c == u'\r') {
        carriageReturnPending_ = true;
    } else if (c == u'\b') {
        addStep(TerminalStep::backspace, out);
    } else if (c == kEscape) {
        state_ = State::escape;
    } else if (isShown(c)) {
        addText(std::u16string_view(&c, 1), out);
    }
}

void TerminalParser::escape(char16_t c, std::vector<TerminalPiece>& out) {
    if (isControl(c) && c != kEscape) {
        state_ = State::text;  // a control ends the sequence and acts
        control(c, out);
        return;
    }
    if (state_ == State::escapeIntermediate) {
        if (c < 0x20 || c > 0x2F) state_ = State::text;  // the final byte, or junk
        return;
    }
    switch (c) {
        case kEscape:
            break;  // starts again
        case u'[':
            state_ = State::csi;
            params_.assign(1, -1);
            csiPrivate_ = false;
            break;
        case u']':  // operating system command: a window title, a link
        case u'P':  // device control string
        case u'X':
        case u'^':
        case u'_':
            state_ = State::string;
            break;
        default:
            // ESC ( B and the like have intermediates; ESC 7, ESC c end at once.
            state_ = c >= 0x20 && c <= 0x2F ? State::escapeIntermediate : State::text;
    }
}

void TerminalParser::csi(char16_t c, std::vector<TerminalPiece>& out) {
    if (c >= u'0' && c <= u'9') {
        int& param = params_.back();
        param = param < 0 ? 0 : param;
        if (param <= kLargestParam) param = param * 10 + (c - u'0');
    } else if (c == u';' || c == u':') {
        if (params_.size() < kMostParams) params_.push_back(-1);
    } else if ((c >= 0x3C && c <= 0x3F) || (c >= 0x20 && c <= 0x2F)) {
        csiPrivate_ = true;
    } else if (c >= 0x40 && c <= 0x7E) {
        state_ = State::text;
        if (c == u'm' && !csiPrivate_) selectGraphicRendition();
    } else if (c == kEscape) {
        state_ = State::escape;
    } else {
        state_ = State::text;  // a control or junk ends the sequence
        control(c, out);
    }
}

void TerminalParser::selectGraphicRendition() {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const int p = params_[i] < 0 ? 0 : params_[i];
        if (p == 0) {
            style_ = TerminalStyle();
        } else if (p == 1) {
            style_.bold = true;
        } else if (p == 22) {
            style_.bold = false;
        } else if (p >= 30 && p <= 37) {
            style_.foreground = p - 30;
        } else if (p == 39) {
            style_.foreground = TerminalStyle::kDefaultColour;
        } else if (p >= 40 && p <= 47) {
            style_.background = p - 40;
        } else if (p == 49) {
            style_.background = TerminalStyle::kDefaultColour;
        } else if (p >= 90 && p <= 97) {
            style_.foreground = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            style_.background = p - 100 + 8;
        } else if ((p == 38 || p == 48) && i + 1 < params_.size()) {
            // 256 colours (5;n) and true colour (2;r;g;b) are not shown: their numbers are skipped.
            i += params_[i + 1] == 5 ? 2 : params_[i + 1] == 2 ? 4 : 1;
        }
    }
}

void TerminalParser::addText(std::u16string_view text, std::vector<TerminalPiece>& out) {
    if (!out.empty() && out.back().step == TerminalStep::text && out.back().style == style_) {
        out.back().text.append(text);
    } else {
        out.push_back({TerminalStep::text, std::u16string(text), style_});
    }
}

void TerminalParser::addStep(TerminalStep step, std::vector<TerminalPiece>& out) {
    out.push_back({step, {}, style_});
}

}  // namespace nuvik
