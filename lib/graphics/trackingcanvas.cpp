// trackingcanvas: the boxes each operation on the buffer may change.
#include "trackingcanvas.h"

#include <algorithm>
#include <limits>

namespace nuvik {

namespace {

constexpr int kMargin = 1;      // around curves, lines and scaled images, for rounding
constexpr int kTextMargin = 2;  // text is antialiased and may overhang its metrics

// The box from either corner, widened by `margin` on every side.
GPixelBox widened(int x0, int y0, int x1, int y1, int margin) {
    return {std::min(x0, x1) - margin, std::min(y0, y1) - margin, std::max(x0, x1) + margin,
            std::max(y0, y1) + margin};
}

}  // namespace

void TrackingCanvas::touch(const GPixelBox& box) {
    gbackend::catchUpBuffer();
    changed->add(box);
}

void TrackingCanvas::touchCurve(const GPixelBox& box) {
    touch(widened(box.left, box.top, box.right, box.bottom, kMargin));
}

void TrackingCanvas::drawLine(GPixelPoint from, GPixelPoint to) {
    // Both end pixels included: the far corner is one past the larger end.
    touch(widened(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                  std::max(from.y, to.y) + 1, kMargin));
    inner->drawLine(from, to);
}

void TrackingCanvas::frameRect(const GPixelBox& box) {
    touch(box);
    inner->frameRect(box);
}

void TrackingCanvas::fillRect(const GPixelBox& box) {
    touch(box);
    inner->fillRect(box);
}

void TrackingCanvas::frameOval(const GPixelBox& box) {
    touchCurve(box);
    inner->frameOval(box);
}

void TrackingCanvas::fillOval(const GPixelBox& box) {
    touchCurve(box);
    inner->fillOval(box);
}

void TrackingCanvas::frameArc(const GPixelBox& box, int startAngle, int arcAngle) {
    touchCurve(box);
    inner->frameArc(box, startAngle, arcAngle);
}

void TrackingCanvas::fillArc(const GPixelBox& box, int startAngle, int arcAngle) {
    touchCurve(box);
    inner->fillArc(box, startAngle, arcAngle);
}

bool TrackingCanvas::paintPolygon(const std::vector<GPixelPoint>& points, bool fill) {
    if (!points.empty()) {
        GPixelBox bounds{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const GPixelPoint& pt : points) {
            bounds = {std::min(bounds.left, pt.x), std::min(bounds.top, pt.y),
                      std::max(bounds.right, pt.x), std::max(bounds.bottom, pt.y)};
        }
        touchCurve({bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1});
    }
    return inner->paintPolygon(points, fill);
}

void TrackingCanvas::erase() {
    gbackend::catchUpBuffer(true);  // every pixel is overwritten
    changed->addWhole();
    inner->erase();
}

// A box no glyph of `text` leaves, found without laying the text out (which
// would cost as much as drawing it): a byte gives at most one glyph, no wider
// than the font's widest, and a glyph of a fallback font is given a line's
// height above and below the font's own metrics.
GPixelBox TrackingCanvas::textBox(GPixelPoint origin, const std::string& text) {
    GFontInfo font = inner->fontInfo();
    long long widest = std::max(font.widMax, 1);
    int line = font.ascent + font.descent;
    long long right = origin.x + (static_cast<long long>(text.size()) + 1) * widest;
    return {origin.x - static_cast<int>(widest), origin.y - font.ascent - line,
            static_cast<int>(std::min<long long>(right, std::numeric_limits<int>::max() / 2)),
            origin.y + font.descent + line};
}

void TrackingCanvas::drawText(GPixelPoint origin, const std::string& text) {
    if (!text.empty()) {
        GPixelBox box = textBox(origin, text);
        touch(widened(box.left, box.top, box.right, box.bottom, kTextMargin));
    }
    inner->drawText(origin, text);
}

void TrackingCanvas::drawImage(const GImageData& image, GPixelPoint topLeft, int width,
                               int height) {
    touch(widened(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height, kMargin));
    inner->drawImage(image, topLeft, width, height);
}

}  // namespace nuvik
