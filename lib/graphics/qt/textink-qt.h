// textink-qt: where the glyphs of a drawn text can set pixels, from the layout
// QPainter::drawText uses, kept for the texts drawn lately.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>

#include "gbackend.h"

namespace nuvik {

/**
 * The ink of texts in window pixels, relative to the left end of their
 * baseline. Laying a text out costs about as much as drawing it, and programs
 * draw the same texts frame after frame, so short texts are remembered.
 */
class TextInk {
  public:
    /**
     * The ink of `text` drawn in `font` (which `choice` describes), or null
     * when one line's layout cannot place it (a line or paragraph separator).
     */
    std::optional<QRect> around(const GFontChoice& choice, const QFont& font,
                                const std::string& text, Qt::LayoutDirection direction);

  private:
    std::unordered_map<std::string, std::optional<QRect>> kept;
};

/// `text`, UTF-8 with malformed bytes replaced, as Qt takes it.
QString fromBytes(const std::string& text);

}  // namespace nuvik
