// gplatform-text: the font state and font strings ("Courier-Bold-24"), font
// lookup, and drawing and measuring text.
#include <map>
#include <mutex>
#include <vector>

#include "error.h"
#include "gplatform.h"
#include "gwindow.h"
#include "strlib.h"

namespace nuvik::gplatform {

namespace {

using graphics::state;

// Style bits, combined with |: bold italic is 3 and plain is 0.
constexpr int kBold = 1;
constexpr int kItalic = 2;
// Free for this use because looked-up families are numbered from 1 and an unknown one is -1.
constexpr int kSystemFont = 0;

struct FamilyAlias {
    const char* written;
    const char* used;
};

// Applied to the family of a font string, first match wins.
constexpr FamilyAlias kFamilyAliases[] = {
    {"System", "Arial"},           {"Serif", "Times New Roman"}, {"SansSerif", "Helvetica Neue"},
    {"Monospaced", "Courier New"}, {"Dialog", "Arial"},          {"DialogInput", "Arial"},
};

struct StyleName {
    const char* name;
    int code;
};

constexpr StyleName kStyleNames[] = {
    {"Plain", 0}, {"Bold", kBold}, {"Italic", kItalic}, {"BoldItalic", kBold | kItalic}};

// Numbers are positions in resolvedFamilies plus one, so the first family found is 1. The answer
// is kept under the name as asked for, -1 included, so the back end is asked once for each
// spelling. An empty name is unknown without asking.
int lookUpPlatformFont(const std::string& family) {
    std::lock_guard<std::mutex> lock(state().fontNumberMutex);
    auto found = state().fontNumbers.find(family);
    if (found != state().fontNumbers.end()) return found->second;
    std::string resolved = family.empty() ? "" : graphicsBackend().resolveFontFamily(family);
    int number = -1;
    if (!resolved.empty()) {
        state().resolvedFamilies.push_back(resolved);
        number = static_cast<int>(state().resolvedFamilies.size());
    }
    state().fontNumbers[family] = number;
    return number;
}

// Takes 0 or a number lookUpPlatformFont gave out, never -1: number 1 reads index 0. The name is
// returned as a copy, since the vector may grow once the lock is released.
std::string familyOfNumber(int number) {
    if (number == kSystemFont) return graphicsBackend().systemFontFamily();
    std::lock_guard<std::mutex> lock(state().fontNumberMutex);
    return state().resolvedFamilies[number - 1];
}

// Case is ignored, and other names, "*" among them, pass through unchanged. Only parseFont calls
// this, so "System-Bold-12" becomes Arial while a bare "System" reaches getFontNumber as written.
std::string applyFamilyAlias(const std::string& family) {
    for (const FamilyAlias& alias : kFamilyAliases) {
        if (equalsIgnoreCase(family, alias.written)) return alias.used;
    }
    return family;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The result is a name parseFont reads back: 3 gives "BoldItalic". Plain gives an empty text,
// which getFont leaves out.
std::string styleText(int style) {
    std::string text;
    if (style & kBold) text += "Bold";
    if (style & kItalic) text += "Italic";
    return text;
}

// White space at the end stays: it belongs to the alternative.
std::string skipLeadingSpace(const std::string& text) {
    std::string trimmed = trim(text);
    // An empty string has no front() to look for below.
    if (trimmed.empty()) return trimmed;
    return text.substr(text.find(trimmed.front()));  // the first byte that is not white space
}

// The alternatives of a font list, each tried from the current state().
void setFontFromList(const std::string& font) {
    // The added semicolon ends the last alternative like the others, so find succeeds on each
    // pass. An empty alternative yields an empty family, which is unknown and skipped.
    std::string list = font + ";";
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        std::string alternative = skipLeadingSpace(list.substr(start, end - start));
        // Fresh copies for each alternative: in "Nosuch-Bold-20;*-*-14" an unknown Nosuch leaves
        // no trace of its bold or its 20, and the second keeps the current family and style and
        // sets size 14.
        std::string family = state().textFont;
        int style = state().textStyle;
        int size = state().pointSize;
        parseFont(alternative, family, style, size);
        if (getFontNumber(family) != -1) {
            state().textFont = family;
            state().textStyle = style;
            state().pointSize = size;
            return;
        }
        start = end + 1;
    }
    error("Unknown font " + list);
}

// With leading, the three parts are summed and field is ignored: 11, 3 and 1 give 15. Without a
// canvas the answer is 0.
double fontMetric(const graphics::Surface& surface, int GFontInfo::*field, bool withLeading) {
    surface.check();
    // Measured on the buffer, whatever the surface.
    Drawing drawing(graphics::Surface::window());
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return 0;
    // The canvas must hold the current font before fontInfo is asked, or it would answer for
    // whichever font was set last.
    prepareToDrawText(*canvas, drawing);
    GFontInfo info = canvas->fontInfo();
    if (withLeading) return info.ascent + info.descent + info.leading;
    return info.*field;
}

// Names the style that was not understood, and the font it stood in: an empty
// style shows as "" so the message never ends in nothing.
[[noreturn]] void reportIllegalStyle(const std::string& styleName, const std::string& font) {
    const std::string where = styleName.empty()
                                  ? "the font " + font + " has no style after its \"-\""
                                  : "in the font " + font;
    error("Illegal style: " + (styleName.empty() ? std::string("\"\"") : styleName) + " (" + where +
          "; a style is Plain, Bold, Italic or BoldItalic, or * to keep it)");
}

}  // namespace

// The last three parameters go in holding the current values; a part that is missing or "*" leaves
// its value alone. "Courier-Bold-24" sets all three, "Courier-Bold" keeps the size, and "*-*-24"
// changes only the size.
void parseFont(std::string font, std::string& family, int& style, int& size) {
    std::string familyText = "*";
    std::string styleName = "*";
    std::string sizeText = "*";
    size_t dash = font.find('-');
    if (dash == std::string::npos) {
        familyText = font;
    } else {
        familyText = font.substr(0, dash);
        size_t secondDash = font.find('-', dash + 1);
        if (secondDash != std::string::npos) {
            styleName = font.substr(dash + 1, secondDash - dash - 1);
            sizeText = font.substr(secondDash + 1);
        } else if (dash + 1 < font.size() && isDecimalDigit(font[dash + 1])) {
            styleName = "Plain";  // Courier-12 is plain Courier at 12 points
            sizeText = font.substr(dash + 1);
        } else {
            // "Courier-" comes here with an empty style, which matches no name and is refused
            // below.
            styleName = font.substr(dash + 1);
        }
    }
    familyText = applyFamilyAlias(familyText);
    if (familyText != "*") family = familyText;
    if (styleName != "*") {
        bool known = false;
        for (const StyleName& entry : kStyleNames) {
            if (equalsIgnoreCase(styleName, entry.name)) {
                style = entry.code;
                known = true;
                break;
            }
        }
        if (!known) reportIllegalStyle(styleName, font);
    }
    if (sizeText != "*") size = stringToInteger(sizeText);
}

// Gives 0 for the system font, -1 for an unknown family and a number from 1 up for the rest.
// "Default", the family the state starts with, is looked up as Geneva.
int getFontNumber(std::string family) {
    if (equalsIgnoreCase(family, "Default")) return lookUpPlatformFont("Geneva");
    if (equalsIgnoreCase(family, "Chicago") || equalsIgnoreCase(family, "System")) {
        return kSystemFont;
    }
    return lookUpPlatformFont(family);
}

void prepareToDrawText(GCanvas& canvas, Drawing& drawing) {
    applyPenColor(canvas);
    // The family is resolved again only when textFont has changed or none is held yet. Size and
    // style are not part of this test, so they are passed on at each call.
    if (state().textFont != state().lastTextFont || state().lastFamily.empty()) {
        int number = getFontNumber(state().textFont);
        if (number == -1) {
            drawing.leave();
            // The code below relies on error not returning: familyOfNumber(-1) would index outside
            // its vector.
            error("Internal error: illegal font");
        }
        state().lastFamily = familyOfNumber(number);
        state().lastTextFont = state().textFont;
    }
    GFontChoice choice;
    choice.family = state().lastFamily;
    choice.pixelSize = state().pointSize;
    choice.bold = (state().textStyle & kBold) != 0;
    choice.italic = (state().textStyle & kItalic) != 0;
    canvas.setFont(choice);
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;
using nuvik::graphics::Surface;

void Surface::setFont(std::string font) const {
    check();
    // The lock must be recursive, as restoreGraphicsState calls this while holding it.
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    if (font.find('-') == std::string::npos) {
        // A bare family name: taken as written when known, else ignored.
        if (getFontNumber(font) != -1) state().textFont = font;
        return;
    }
    setFontFromList(font);
}

std::string Surface::getFont() const {
    check();
    std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
    std::string style = styleText(state().textStyle);
    std::string font = state().textFont;
    // Plain is left out, giving "Courier-12", which parseFont reads back as plain because a digit
    // follows the dash.
    if (!style.empty()) font += "-" + style;
    return font + "-" + integerToString(state().pointSize);
}

void Surface::drawString(std::string text, double x, double y) const {
    Drawing drawing(*this);
    nuvik::GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    prepareToDrawText(*canvas, drawing);
    const nuvik::GPixelPoint origin{Round(x), Round(y)};
    if (drawing.onBuffer()) {
        // Measured after the font is set, since the box depends on it. Only drawing on the buffer
        // notes a changed box and records its visible text; other surfaces just draw.
        const nuvik::GPixelBox box = canvas->textBox(origin, text);
        drawing.changes(box);
        state().visibleText.drawn(box, text);
    }
    canvas->drawText(origin, text);
}

double Surface::getStringWidth(std::string text) const {
    initCheck();  // a closed window still measures
    Drawing drawing(*this);
    nuvik::GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return 0;
    prepareToDrawText(*canvas, drawing);
    return canvas->textWidth(text);
}

double Surface::getFontAscent() const {
    return fontMetric(*this, &nuvik::GFontInfo::ascent, false);
}

double Surface::getFontDescent() const {
    return fontMetric(*this, &nuvik::GFontInfo::descent, false);
}

double Surface::getFontHeight() const {
    // The field passed is a placeholder, unused when leading is asked for.
    return fontMetric(*this, &nuvik::GFontInfo::ascent, true);
}

// An id of 0 picks the closed surface, which still measures, because getStringWidth checks the
// window and not the surface it was called on.
double textStringWidth(int id, std::string text) {
    return Surface::ofHandle(id).getStringWidth(text);
}
