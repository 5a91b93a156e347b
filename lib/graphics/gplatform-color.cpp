// gplatform-color: colour names and "#RRGGBB" texts, and the pen colour.
#include <cctype>
#include <iomanip>
#include <sstream>

#include "error.h"
#include "gplatform.h"
#include "gwindow.h"
#include "gwindowpriv.h"
#include "map.h"

namespace nuvik::gplatform {

// Reads the shared pen colour without locking; drawNamedPicture calls it while its Drawing holds
// osLock.
void applyPenColor(GCanvas& canvas) {
    const int penColor = graphics::state().penColor;
    int red = (penColor >> 16) & 0xFF;  // arithmetic shift: -1 draws white
    int green = (penColor >> 8) & 0xFF;
    int blue = penColor & 0xFF;
    canvas.setPenColor((red << 16) | (green << 8) | blue);
}

}  // namespace nuvik::gplatform

namespace {

using nuvik::graphics::state;

// Runs with colorTableMutex held. Keys must be in the form canonicalColorName returns, or no
// look-up finds them.
void initColorTable() {
    state().colorTable.put("black", 0x000000);
    state().colorTable.put("darkgray", 0x595959);
    state().colorTable.put("gray", 0x999999);
    state().colorTable.put("lightgray", 0xBFBFBF);
    state().colorTable.put("white", 0xFFFFFF);
    state().colorTable.put("red", 0xFF0000);
    state().colorTable.put("yellow", 0xFFFF00);
    state().colorTable.put("green", 0x00FF00);
    state().colorTable.put("cyan", 0x00FFFF);
    state().colorTable.put("blue", 0x0000FF);
    state().colorTable.put("magenta", 0xFF00FF);
    state().colorTable.put("orange", 0xFFC800);
    state().colorTable.put("pink", 0xFFAFAF);
}

// Unlike std::isspace, this ignores the locale and accepts negative char values.
bool isColorSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int parseHexColor(const std::string& color) {
    // The added "@" gives the last read a character even when the digits end the text. "#12G"
    // reads 0x12, then 'G', and is refused; a number too large for int fails the extraction.
    std::istringstream in(color.substr(1) + "@");
    int value = 0;
    char sentinel = 0;
    in >> std::hex >> value >> sentinel;
    if (!in || sentinel != '@') error("setColor: Illegal color - " + color);
    return value;
}

}  // namespace

namespace nuvik {

// "Light_Gray" and "light gray" both become "lightgray"; bytes outside ASCII pass through
// unchanged.
std::string canonicalColorName(std::string name) {
    std::string canonical;
    for (char c : name) {
        if (isColorSpace(c) || c == '_') continue;
        canonical += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return canonical;
}

// Does not fill the table, which convertColorToRGB does at its first look-up of a name.
int colorTableSize() {
    std::lock_guard<std::mutex> lock(state().colorTableMutex);
    return state().colorTable.size();
}

}  // namespace nuvik

int convertColorToRGB(std::string color) {
    // -1 stands for no colour, and convertRGBToColor turns it back into an empty text.
    if (color.empty()) return -1;
    if (color[0] == '#') return parseHexColor(color);
    std::string name = nuvik::canonicalColorName(color);
    int value = 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(state().colorTableMutex);
        // Filled under the same lock as the look-up, so two threads cannot both fill it.
        if (state().colorTable.isEmpty()) initColorTable();
        found = state().colorTable.containsKey(name);
        if (found) value = state().colorTable[name];
    }
    // Raised after the block has released the mutex, and quotes the caller's own spelling.
    if (!found) error("setColor: Undefined color - " + color);
    return value;
}

std::string convertRGBToColor(int rgb) {
    if (rgb == -1) return "";
    std::ostringstream out;
    out << '#' << std::uppercase << std::hex << std::setfill('0');
    // setw lasts for one output only, so each part repeats it: 0xFFC800 gives FF, C8, 00.
    out << std::setw(2) << ((rgb >> 16) & 0xFF);
    out << std::setw(2) << ((rgb >> 8) & 0xFF);
    out << std::setw(2) << (rgb & 0xFF);
    return out.str();
}

int GPlatform::getColor(int id) {
    nuvik::gplatform::initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(nuvik::graphics::state().osLock);
    return nuvik::graphics::state().penColor;
}

// The id is only checked: one pen colour serves all ids. It is stored unmasked, so getColor
// returns -1 as -1.
void GPlatform::setColor(int id, int rgb) {
    nuvik::gplatform::initCheck(id);
    std::lock_guard<std::recursive_timed_mutex> lock(nuvik::graphics::state().osLock);
    nuvik::graphics::state().penColor = rgb;
}
