// color fuzz target: arbitrary colour texts through convertColorToRGB, and every result back
// through convertRGBToColor.
#include <cstdlib>
#include <string>

#include "fuzz-support.h"
#include "gwindow.h"

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The canonical names: blanks and underscores dropped, ASCII letters lower-cased.
std::string canonical(const std::string& text) {
    // " Dark_Gray" comes out as "darkgray", while a text of blanks alone comes out empty, a name
    // the table does not hold.
    std::string name;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '_')
            continue;
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return name;
}

// Expects a name that canonical has already reduced. The -2 for a name outside the table differs
// from every colour and from -1, the value an empty text must give.
int tableValue(const std::string& name) {
    static const struct {
        const char* name;
        int value;
    } kTable[] = {{"black", 0x000000},     {"darkgray", 0x595959}, {"gray", 0x999999},
                  {"lightgray", 0xBFBFBF}, {"white", 0xFFFFFF},    {"red", 0xFF0000},
                  {"yellow", 0xFFFF00},    {"green", 0x00FF00},    {"cyan", 0x00FFFF},
                  {"blue", 0x0000FF},      {"magenta", 0xFF00FF},  {"orange", 0xFFC800},
                  {"pink", 0xFFAFAF}};
    for (const auto& entry : kTable)
        if (name == entry.name) return entry.value;
    return -2;
}

// Takes a number that convertColorToRGB has returned: -1 must turn into an empty text, and a
// colour into # and six characters that convert back to the same number.
void checkRoundTrip(int rgb) {
    std::string text = convertRGBToColor(rgb);
    if (rgb == -1) {
        FUZZ_CHECK(text.empty());
        return;
    }
    FUZZ_CHECK(text.size() == 7 && text[0] == '#');
    // Six digits carry 24 bits, so only the low 24 bits of the number are compared.
    FUZZ_CHECK(convertColorToRGB(text) == (rgb & 0xFFFFFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::catchErrors();
    std::string text(reinterpret_cast<const char*>(data), size);
    bool failed;
    int rgb = 0;
    std::string message = fuzz::errorMessageOf([&] { rgb = convertColorToRGB(text); }, failed);
    if (text.empty()) {
        FUZZ_CHECK(!failed && rgb == -1);
    } else if (text[0] == '#') {
        if (failed) FUZZ_CHECK(message == "setColor: Illegal color - " + text);
        // Exactly six or eight hexadecimal digits are always the colour they spell, an
        // alpha pair ignored.
        bool hexDigits = text.size() == 7 || text.size() == 9;
        for (std::size_t i = 1; i < text.size() && hexDigits; i++)
            hexDigits = isHexDigit(text[i]);
        if (hexDigits) {
            FUZZ_CHECK(!failed);
            FUZZ_CHECK(rgb ==
                       static_cast<int>(std::strtoll(text.c_str() + 1, nullptr, 16) & 0xFFFFFF));
        }
    } else {
        int expected = tableValue(canonical(text));
        if (expected == -2) {
            // Not one of the thirteen: a CSS name's colour, or the error that says where
            // the names are listed.
            if (failed) {
                FUZZ_CHECK(message.starts_with("setColor: Undefined color - " + text + " (") &&
                           message.find("docs/colors.md") != std::string::npos);
            } else {
                FUZZ_CHECK(rgb >= 0 && rgb <= 0xFFFFFF);
            }
        } else {
            FUZZ_CHECK(!failed && rgb == expected);
        }
    }
    if (!failed) checkRoundTrip(rgb);
    return 0;
}
