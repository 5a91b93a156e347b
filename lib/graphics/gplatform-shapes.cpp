// gplatform-shapes: lines, rectangles, ovals, arcs and polygons in the pen colour,
// rounded to whole pixels by the pixel-box rule. Each notes the box it changes
// on the buffer, then draws straight on the canvas.
#include "changedboxes.h"
#include "gplatform.h"

using namespace nuvik::gplatform;
using nuvik::GCanvas;
using nuvik::GPixelBox;
using nuvik::GPixelPoint;
using nuvik::graphics::state;
using nuvik::graphics::Surface;

namespace {

// The classic arc convention: 0 at twelve o'clock, positive clockwise.
int classicStartAngle(double start) {
    // A quarter turn apart and mirrored, the two conventions meet in 90 - start: the result counts
    // from three o'clock, positive counterclockwise. Twelve o'clock, 0 here, becomes 90, and three
    // o'clock, 90 here, becomes 0.
    return Round(90 - start);
}
int classicArcAngle(double sweep) {
    // Only the direction flips, since a sweep has no origin: a clockwise quarter of 90 becomes
    // -90. It is rounded apart from the start angle, so the arc's end is the sum of two rounded
    // numbers.
    return Round(-sweep);
}

// The pen as shapes draw with it: its colour and its width.
void preparePen(GCanvas& canvas) {
    applyPenColor(canvas);
    applyLineWidth(canvas);
}

}  // namespace

void Surface::drawLine(double x0, double y0, double x1, double y1) const {
    GPixelPoint from{Round(x0), Round(y0)};
    GPixelPoint to{Round(x1), Round(y1)};
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    // The line width goes into the noted box because a thick line reaches past the pixels between
    // its end points.
    drawing.changes(nuvik::lineChange(from, to, state().lineWidth));
    preparePen(*canvas);
    canvas->drawLine(from, to);
}

void Surface::drawRect(double x, double y, double width, double height) const {
    GPixelBox box = pixelBox(x, y, width, height);
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    // The pen's width counts here, as an outline can reach outside its box; the fills below note
    // the bare box.
    drawing.changes(nuvik::outlineChange(box, state().lineWidth));
    preparePen(*canvas);
    canvas->frameRect(box);
}

void Surface::fillRect(double x, double y, double width, double height) const {
    GPixelBox box = pixelBox(x, y, width, height);
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    // A filled rectangle reaches each pixel of its box, so it alone reports covers. Ovals and arcs
    // leave corners as they were and must report changes instead.
    drawing.covers(box);
    preparePen(*canvas);
    canvas->fillRect(box);
}

void Surface::drawOval(double x, double y, double width, double height) const {
    GPixelBox box = pixelBox(x, y, width, height);
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    drawing.changes(nuvik::outlineChange(box, state().lineWidth));
    preparePen(*canvas);
    canvas->frameOval(box);
}

void Surface::fillOval(double x, double y, double width, double height) const {
    GPixelBox box = pixelBox(x, y, width, height);
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    drawing.changes(box);
    preparePen(*canvas);
    canvas->fillOval(box);
}

void Surface::drawArc(double x, double y, double width, double height, double start,
                      double sweep) const {
    GPixelBox box = pixelBox(x, y, width, height);
    int startAngle = classicStartAngle(start);
    int arcAngle = classicArcAngle(sweep);
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    // The outline of the whole oval is noted, however short the sweep: a 10 degree arc notes as
    // much as a full turn.
    drawing.changes(nuvik::outlineChange(box, state().lineWidth));
    preparePen(*canvas);
    canvas->frameArc(box, startAngle, arcAngle);
}

void Surface::fillArc(double x, double y, double width, double height, double start,
                      double sweep) const {
    GPixelBox box = pixelBox(x, y, width, height);
    int startAngle = classicStartAngle(start);
    int arcAngle = classicArcAngle(sweep);
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    // As with the framed arc, the full box is noted and not just the slice, so the note may be too
    // large but not too small.
    drawing.changes(box);
    preparePen(*canvas);
    canvas->fillArc(box, startAngle, arcAngle);
}

// Shared by drawPolygon and fillPolygon, which differ only in the fill flag. Fewer than two points
// draw nothing and note nothing.
void Surface::paintPolygon(const Vector<GPoint>& points, double dx, double dy, bool fill) const {
    int n = points.size();
    if (n < 2) return;
    std::vector<GPixelPoint> outline;
    outline.reserve(n);
    for (int i = 0; i < n; i++) {
        const GPoint& pt = points[i];
        // The offset is added before rounding, so fractions count together: 1.4 moved by 0.4 is
        // 1.8 and lands on 2, where rounding each first would give 1.
        outline.push_back({Round(pt.getX() + dx), Round(pt.getY() + dy)});
    }
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    drawing.changes(nuvik::polygonChange(outline, fill, state().lineWidth));
    preparePen(*canvas);
    canvas->paintPolygon(outline, fill);
}

void Surface::drawPolygon(const Vector<GPoint>& points, double dx, double dy) const {
    paintPolygon(points, dx, dy, false);
}

void Surface::fillPolygon(const Vector<GPoint>& points, double dx, double dy) const {
    paintPolygon(points, dx, dy, true);
}
