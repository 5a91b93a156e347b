// gplatform-shapes: lines, rectangles, ovals, arcs and polygons in the pen colour,
// rounded to whole pixels by the pixel-box rule.
#include "gplatform.h"

using namespace nuvik::gplatform;
using nuvik::GCanvas;
using nuvik::GPixelBox;
using nuvik::GPixelPoint;

namespace {

// The classic arc convention: 0 at twelve o'clock, positive clockwise.
int classicStartAngle(double start) {
    // Turns the clock-face start into an angle counted from three o'clock, counterclockwise: 0
    // becomes 90, 90 becomes 0 and 180 becomes -90. The result may be negative; it is not brought
    // into a 0 to 360 range.
    return Round(90 - start);
}
int classicArcAngle(double sweep) {
    // Only the direction flips, so a quarter turn clockwise, 90, becomes -90. Start and sweep are
    // rounded apart: start 10.4 and sweep 20.4 give 80 and -20, ending at 60 where the exact end
    // is 59.2.
    return Round(-sweep);
}

// The common path of the shapes below except polygons: colour and line width are applied on each
// call, then draw runs once. It runs before this returns, so the callers' lambdas may capture
// their locals by reference.
template <typename Draw>
void drawShape(int id, Draw draw) {
    DrawingBracket bracket(id);
    GCanvas* canvas = bracket.target();
    if (canvas == nullptr) return;
    applyPenColor(*canvas);
    applyLineWidth(*canvas);
    draw(*canvas);
}

// The offset is added before rounding, so 1.4 moved by 0.4 lands on 2; rounding the two apart
// would give 1.
void paintPolygon(int id, const Vector<GPoint>& points, double dx, double dy, bool fill) {
    int n = points.size();
    // Too few points return before the bracket opens, so id is not looked at. Two points go
    // through, even when filling.
    if (n < 2) return;
    std::vector<GPixelPoint> outline;
    outline.reserve(n);
    for (int i = 0; i < n; i++) {
        const GPoint& pt = points[i];
        outline.push_back({Round(pt.getX() + dx), Round(pt.getY() + dy)});
    }
    DrawingBracket bracket(id);
    GCanvas* canvas = bracket.target();
    if (canvas == nullptr) return;
    applyPenColor(*canvas);
    applyLineWidth(*canvas);
    canvas->paintPolygon(outline, fill);
}

}  // namespace

void GPlatform::drawLine(int id, double x0, double y0, double x1, double y1) {
    GPixelPoint from{Round(x0), Round(y0)};
    GPixelPoint to{Round(x1), Round(y1)};
    drawShape(id, [&](GCanvas& canvas) { canvas.drawLine(from, to); });
}

void GPlatform::drawRect(int id, double x, double y, double width, double height) {
    GPixelBox box = pixelBox(x, y, width, height);
    drawShape(id, [&](GCanvas& canvas) { canvas.frameRect(box); });
}

void GPlatform::fillRect(int id, double x, double y, double width, double height) {
    GPixelBox box = pixelBox(x, y, width, height);
    drawShape(id, [&](GCanvas& canvas) { canvas.fillRect(box); });
}

void GPlatform::drawOval(int id, double x, double y, double width, double height) {
    GPixelBox box = pixelBox(x, y, width, height);
    drawShape(id, [&](GCanvas& canvas) { canvas.frameOval(box); });
}

void GPlatform::fillOval(int id, double x, double y, double width, double height) {
    GPixelBox box = pixelBox(x, y, width, height);
    drawShape(id, [&](GCanvas& canvas) { canvas.fillOval(box); });
}

void GPlatform::drawArc(int id, double x, double y, double width, double height, double start,
                        double sweep) {
    GPixelBox box = pixelBox(x, y, width, height);
    int startAngle = classicStartAngle(start);
    int arcAngle = classicArcAngle(sweep);
    drawShape(id, [&](GCanvas& canvas) { canvas.frameArc(box, startAngle, arcAngle); });
}

void GPlatform::fillArc(int id, double x, double y, double width, double height, double start,
                        double sweep) {
    GPixelBox box = pixelBox(x, y, width, height);
    int startAngle = classicStartAngle(start);
    int arcAngle = classicArcAngle(sweep);
    drawShape(id, [&](GCanvas& canvas) { canvas.fillArc(box, startAngle, arcAngle); });
}

void GPlatform::drawPolygon(int id, const Vector<GPoint>& points, double dx, double dy) {
    paintPolygon(id, points, dx, dy, false);
}

void GPlatform::fillPolygon(int id, const Vector<GPoint>& points, double dx, double dy) {
    paintPolygon(id, points, dx, dy, true);
}
