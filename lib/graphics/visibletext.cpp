// visibletext: the strings still visible on the window.
#include "visibletext.h"

#include <algorithm>

namespace nuvik {

namespace {

// Shared edges count as inside, so a box covers another equal to it.
bool inside(const GPixelBox& inner, const GPixelBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void VisibleText::drawn(const GPixelBox& box, const std::string& text) {
    if (text.empty()) return;
    // At the limit the oldest string gives way, as entries stay in drawing order.
    if (entries.size() == kMostTexts) entries.erase(entries.begin());
    entries.push_back({box, text});
    changes++;
}

// Only strings whose whole box lies within the covered one are dropped; a partly hidden string
// stays.
void VisibleText::covered(const GPixelBox& box) {
    const auto gone = std::remove_if(entries.begin(), entries.end(),
                                     [&](const Entry& entry) { return inside(entry.box, box); });
    // Returning here leaves changes untouched, so it moves only when the entries do.
    if (gone == entries.end()) return;
    entries.erase(gone, entries.end());
    changes++;
}

void VisibleText::erased() {
    if (entries.empty()) return;
    entries.clear();
    changes++;
}

// Joins the strings in drawing order, not by position.
std::string VisibleText::lines() const {
    std::string all;
    for (const Entry& entry : entries) {
        if (!all.empty()) all += '\n';
        all += entry.text;
    }
    return all;
}

}  // namespace nuvik
