// visibletext: the strings drawn on the window that later drawing has not
// covered, in drawing order: what assistive technology reads as its text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gbackend.h"

namespace nuvik {

/**
 * The texts drawn into the buffer, each with the box of its glyphs. A text is
 * gone once a later fill, image or erase sets every pixel of its box; text
 * drawn over text keeps both, as both stay visible.
 */
class VisibleText {
  public:
    /// At most this many texts are kept; beyond it the oldest are dropped.
    static constexpr std::size_t kMostTexts = 2000;

    /// `text` was drawn with its glyphs in `box`.
    void drawn(const GPixelBox& box, const std::string& text);

    /// Every pixel of `box` was set: the texts inside it are gone.
    void covered(const GPixelBox& box);

    /// Every pixel was set.
    void erased();

    /// The texts in drawing order, one a line.
    std::string lines() const;

    /// Changes whenever the texts do.
    unsigned version() const { return changes; }

  private:
    struct Entry {
        GPixelBox box;
        std::string text;
    };
    std::vector<Entry> entries;
    unsigned changes = 0;
};

}  // namespace nuvik
