// textink-qt: the union of the glyphs' ink boxes, each where the layout puts the
// glyph (tab stops, kerning, marks, right-to-left runs, fallback fonts), on the
// layout engine QPainter::drawText uses for a text at a point.
#include "textink-qt.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace nuvik {

namespace {

// Texts longer than this are laid out at every draw; a frame's texts are short.
constexpr size_t kMaxKeptText = 256;
// Texts kept before all are forgotten together: a bounded cost and size.
constexpr size_t kMaxKept = 2048;
// Glyph bitmaps are hinted at the target's resolution; their outlines' boxes may be a pixel off.
constexpr int kHintingMargin = 1;

std::string keyOf(const GFontChoice& font, const std::string& text, Qt::LayoutDirection direction) {
    std::string key = font.family;
    key += '\0';
    key += std::to_string(font.pixelSize);
    key += font.bold ? 'b' : '-';
    key += font.italic ? 'i' : '-';
    key += static_cast<char>('0' + direction);
    key += text;
    return key;
}

// The glyphs' ink on one line laid out as drawText lays it out: no width, so
// no wrapping and no alignment, the baseline at y = 0. QFontMetrics::boundingRect
// would cost half as much, but misses tabs moved to their stops, right-to-left
// text and marks before any letter.
std::optional<QRect> layOut(const QFont& font, const QString& text, Qt::LayoutDirection direction) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.textStart() + line.textLength() < text.size()) return std::nullopt;
    QRectF ink;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont glyphFont = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); i++)
            ink |= glyphFont.boundingRect(glyphs[i]).translated(positions[i]);
    }
    if (ink.isEmpty()) return QRect();
    ink.translate(0, -(line.y() + line.ascent()));
    int left = static_cast<int>(std::floor(ink.left())) - kHintingMargin;
    int top = static_cast<int>(std::floor(ink.top())) - kHintingMargin;
    int right = static_cast<int>(std::ceil(ink.right())) + kHintingMargin;
    int bottom = static_cast<int>(std::ceil(ink.bottom())) + kHintingMargin;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

QString fromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QRect> TextInk::around(const GFontChoice& choice, const QFont& font,
                                     const std::string& text, Qt::LayoutDirection direction) {
    if (text.size() > kMaxKeptText) return layOut(font, fromBytes(text), direction);
    std::string key = keyOf(choice, text, direction);
    auto found = kept.find(key);
    if (found != kept.end()) return found->second;
    if (kept.size() >= kMaxKept) kept.clear();
    std::optional<QRect> ink = layOut(font, fromBytes(text), direction);
    kept.emplace(std::move(key), ink);
    return ink;
}

}  // namespace nuvik
