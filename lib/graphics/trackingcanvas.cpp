// trackingcanvas: the boxes each operation on the buffer changes.
#include "trackingcanvas.h"

#include <algorithm>

#include "gpenwidth.h"

namespace nuvik {

namespace {

// A slanted line's square caps reach past its end pixels by less than a pixel,
// at ratios above 1.
constexpr int kPenReach = 1;

}  // namespace

void TrackingCanvas::touch(const GPixelBox& box) {
    graphicsBackend().catchUpBuffer(false);
    changed->add(box);
}

void TrackingCanvas::setLineWidth(int width) {
    lineWidth = width;
    inner->setLineWidth(width);
}

// The pen's square reaches past the one-pixel outline's box on every side.
void TrackingCanvas::touchOutline(const GPixelBox& box) {
    touch(widenedBox(box, lineWidth));
}

void TrackingCanvas::drawLine(GPixelPoint from, GPixelPoint to) {
    // Both end pixels included: the far corner is one past the larger end.
    touchOutline({std::min(from.x, to.x) - kPenReach, std::min(from.y, to.y) - kPenReach,
                  std::max(from.x, to.x) + 1 + kPenReach, std::max(from.y, to.y) + 1 + kPenReach});
    inner->drawLine(from, to);
}

void TrackingCanvas::frameRect(const GPixelBox& box) {
    touchOutline(box);
    inner->frameRect(box);
}

void TrackingCanvas::fillRect(const GPixelBox& box) {
    touch(box);
    if (visibleText != nullptr) visibleText->covered(box);
    inner->fillRect(box);
}

void TrackingCanvas::frameOval(const GPixelBox& box) {
    touchOutline(box);
    inner->frameOval(box);
}

void TrackingCanvas::fillOval(const GPixelBox& box) {
    touch(box);
    inner->fillOval(box);
}

void TrackingCanvas::frameArc(const GPixelBox& box, int startAngle, int arcAngle) {
    touchOutline(box);
    inner->frameArc(box, startAngle, arcAngle);
}

void TrackingCanvas::fillArc(const GPixelBox& box, int startAngle, int arcAngle) {
    touch(box);
    inner->fillArc(box, startAngle, arcAngle);
}

// A pixel of the region has its top-left corner inside the outline.
void TrackingCanvas::paintPolygon(const std::vector<GPixelPoint>& points, bool fill) {
    if (!points.empty()) {
        GPixelBox bounds{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const GPixelPoint& pt : points) {
            bounds = {std::min(bounds.left, pt.x), std::min(bounds.top, pt.y),
                      std::max(bounds.right, pt.x), std::max(bounds.bottom, pt.y)};
        }
        if (fill) {
            touch(bounds);
        } else {
            touchOutline(bounds);
        }
    }
    inner->paintPolygon(points, fill);
}

void TrackingCanvas::erase() {
    graphicsBackend().catchUpBuffer(true);  // every pixel is overwritten
    changed->addWhole();
    if (visibleText != nullptr) visibleText->erased();
    inner->erase();
}

void TrackingCanvas::drawText(GPixelPoint origin, const std::string& text) {
    const GPixelBox box = inner->textBox(origin, text);
    touch(box);
    if (visibleText != nullptr) visibleText->drawn(box, text);
    inner->drawText(origin, text);
}

void TrackingCanvas::drawImage(const GImageData& image, GPixelPoint topLeft, int width,
                               int height) {
    const GPixelBox box{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    touch(box);
    if (visibleText != nullptr) visibleText->covered(box);
    inner->drawImage(image, topLeft, width, height);
}

}  // namespace nuvik
