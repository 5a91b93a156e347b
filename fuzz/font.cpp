// font fuzz target: arbitrary font strings through setFont on a real window (offscreen
// platform), then the font read back, text measured and drawn in whatever font was chosen.
#include <cstdlib>
#include <string>

#include "fuzz-support.h"
#include "guithread.h"
#include "gwindow.h"
#include "strlib.h"

namespace {

GWindow* window = nullptr;

bool isKnownMessage(const std::string& message) {
    return startsWith(message, "Unknown font ") || startsWith(message, "Illegal style: ") ||
           startsWith(message, "stringToInteger: Illegal integer format (");
}

// The size at the end of a font string from getFont ("Courier-Bold-24").
int pointSizeOf(const std::string& font) {
    std::size_t dash = font.rfind('-');
    if (dash != std::string::npos && dash > 0 && font[dash - 1] == '-') dash--;  // negative
    return std::atoi(font.c_str() + dash + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    fuzz::catchErrors();
    nuvik::ensureGuiApplication();
    window = new GWindow(200, 100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string font(reinterpret_cast<const char*>(data), size);
    window->setFont("Default-Plain-10");  // every input starts from the same state
    std::string before = window->getFont();
    bool failed;
    std::string message = fuzz::errorMessageOf([&] { window->setFont(font); }, failed);
    if (failed) {
        if (!isKnownMessage(message)) fuzz::fail(__FILE__, __LINE__, "message " + message);
        FUZZ_CHECK(window->getFont() == before);  // a rejected font changes nothing
        return 0;
    }
    // Whatever was accepted must measure and draw.
    std::string chosen = window->getFont();
    double width = window->getStringWidth("Zintu XL");
    double ascent = window->getFontAscent();
    double descent = window->getFontDescent();
    double height = window->getFontHeight();
    // Qt's font engine overflows from about 20000 pixels on and reports negative
    // metrics there, so only sizes a screen can show are held to these.
    int pixelSize = pointSizeOf(chosen);
    if (pixelSize > 0 && pixelSize <= 10000) {
        FUZZ_CHECK(width >= 0 && ascent >= 0 && descent >= 0);
        FUZZ_CHECK(height >= ascent + descent);
    }
    window->drawString("Zintu XL", 10, 50);
    // The font string read back sets the same font again. A bare family is stored as
    // written, blanks and ";" included, so only font strings take this round trip; and
    // a negative size reads back as "Courier--5", whose empty style is rejected.
    if (font.find('-') != std::string::npos && pixelSize >= 0) {
        window->setFont(chosen);
        FUZZ_CHECK(window->getFont() == chosen);
    }
    nuvik::sleepMilliseconds(0);  // serve the flushes and the window's events now and then
    return 0;
}
