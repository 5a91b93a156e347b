// canvas-qt: the drawing primitives on a QImage with one held-open QPainter.
// Straight edges are filled as whole window pixels so the pixel-box rule holds
// at every device pixel ratio; polygons, and ovals and arcs at ratio 1, are the
// spans of gpixelspans; above it ovals use Qt's aliased stroking and filling
// kept to their box, arcs the same clipped to their angles.
#include "canvas-qt.h"

#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>

#include "images-qt.h"

namespace nuvik {

namespace {

constexpr int kDefaultPixelSize = 12;  // for sizes below 1, as the classic text size 0

bool isEmpty(const GPixelBox& box) {
    return box.right <= box.left || box.bottom <= box.top;
}

GPixelBox shifted(const GPixelBox& box, int dx, int dy) {
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

GPixelPoint shifted(GPixelPoint point, int dx, int dy) {
    return {point.x + dx, point.y + dy};
}

GPixelBox intersection(const GPixelBox& a, const GPixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace

QtCanvas::QtCanvas(QImage* image)
    : target(image),
      bounds(QPoint(0, 0), image->deviceIndependentSize().toSize()),
      strokeOffset(image->devicePixelRatio() > 1 ? 0.5 : 0.0),
      writesPixels(image->devicePixelRatio() == 1 && image->format() == QImage::Format_RGB32) {
    begin(image);
}

QtCanvas::~QtCanvas() {
    painter.end();
}

void QtCanvas::begin(QPaintDevice* image) {
    painter.begin(image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Glyph pixels take the pen colour outright, so text redrawn in the
    // background colour leaves nothing behind.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
}

// The painter holds on to the pixels it began on; pen, brush and font start afresh.
void QtCanvas::restart() {
    QPaintDevice* image = painter.device();
    painter.end();
    begin(image);
    mode = Mode::None;
    currentFont.reset();
    fontMetrics.reset();
}

void QtCanvas::setPenColor(int rgb) {
    if (rgb == penRgb) return;
    penRgb = rgb;
    penColor = QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    mode = Mode::None;
}

void QtCanvas::setLineWidth(int width) {
    lineWidth = width;
}

// ---- Thick outlines ----

// The one-pixel outline, drawn in black on a white scratch image of its
// `footprint` (a box that holds it), spread by the pen's square and set in the
// pen colour: the union of the one-pixel outline's whole-pixel shifts, at any
// whole pixel ratio, with square ends.
template <typename Outline>
void QtCanvas::drawThick(const GPixelBox& footprint, Outline outline) {
    const GPenReach reach = penReach(lineWidth);
    // Pixels farther outside the image than the pen reaches cannot reach it.
    const GPixelBox reachable{bounds.left() - reach.after, bounds.top() - reach.after,
                              bounds.right() + 1 + reach.before,
                              bounds.bottom() + 1 + reach.before};
    const GPixelBox source = intersection(footprint, reachable);
    if (isEmpty(source)) return;
    const qreal ratio = target->devicePixelRatio();
    if (ratio != std::floor(ratio)) {
        drawShiftedCopies(outline);
        return;
    }
    const int step = std::max(1, qRound(ratio));
    QImage scratch((source.right - source.left) * step, (source.bottom - source.top) * step,
                   QImage::Format_RGB32);
    if (scratch.isNull()) return;  // no memory for it: the outline is left out
    scratch.setDevicePixelRatio(step);
    {
        QtCanvas onePixel(&scratch);
        onePixel.erase();
        onePixel.setPenColor(0);
        outline(onePixel, -source.left, -source.top);
    }
    const GPixelBox spread = widenedBox(source, lineWidth);
    GPixelMask mask((spread.right - spread.left) * step, (spread.bottom - spread.top) * step);
    const int margin = reach.before * step;
    for (int y = 0; y < scratch.height(); y++) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); x++)
            mask.at(x + margin, y + margin) = (row[x] & 0xFFFFFF) == 0 ? 1 : 0;
    }
    spreadPen(mask, lineWidth, step);
    fillMask(mask, spread.left * step, spread.top * step);
}

// The one-pixel outline drawn at each of the pen's offsets on the target
// itself: for slanted lines (see drawLine), and where a window pixel is no
// whole number of device pixels, so a mask cannot be spread in whole pixels.
template <typename Outline>
void QtCanvas::drawShiftedCopies(Outline outline) {
    const GPenReach reach = penReach(lineWidth);
    const int width = lineWidth;
    lineWidth = 1;
    for (int dy = -reach.before; dy <= reach.after; dy++) {
        for (int dx = -reach.before; dx <= reach.after; dx++)
            outline(*this, dx, dy);
    }
    lineWidth = width;
}

// The mask's set pixels, whose first lies at device pixel (left, top), in the pen colour.
void QtCanvas::fillMask(const GPixelMask& mask, int left, int top) {
    const QRgb colour = penColor.rgb();
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    const int firstRow = std::max(0, -top);
    const int lastRow = std::min(mask.height, target->height() - top);
    const int firstColumn = std::max(0, -left);
    const int lastColumn = std::min(mask.width, target->width() - left);
    for (int y = firstRow; y < lastRow; y++) {
        auto* row = reinterpret_cast<QRgb*>(bits + (top + y) * stride);
        const std::uint8_t* set = &mask.bits[static_cast<std::size_t>(y) * mask.width];
        for (int x = firstColumn; x < lastColumn; x++) {
            if (set[x] != 0) row[left + x] = colour;
        }
    }
}

void QtCanvas::useStroke() {
    if (mode == Mode::Stroke) return;
    painter.setPen(QPen(penColor, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    mode = Mode::Stroke;
}

// Fills are outlined too, so a filled shape covers exactly its outline's pixels.
void QtCanvas::useFill() {
    if (mode == Mode::Fill) return;
    painter.setPen(QPen(penColor, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(penColor);
    mode = Mode::Fill;
}

void QtCanvas::fillPixels(int left, int top, int width, int height) {
    if (width <= 0 || height <= 0) return;
    painter.fillRect(QRect(left, top, width, height), penColor);
}

// The geometric outline whose one-pixel stroke covers the box's edge pixels.
QRectF QtCanvas::strokeBox(const GPixelBox& box) const {
    return QRectF(box.left + strokeOffset, box.top + strokeOffset, box.right - box.left - 1,
                  box.bottom - box.top - 1);
}

// A thick line is its one-pixel line drawn at each of the pen's offsets, on
// the target itself: where a slanted line leaves the image, the pixels Qt
// draws depend on where it is cut, so a copy drawn elsewhere would not match.
void QtCanvas::drawLine(GPixelPoint from, GPixelPoint to) {
    if (lineWidth > 1 && (from.x == to.x || from.y == to.y)) {
        const GPixelBox line = widenedBox({std::min(from.x, to.x), std::min(from.y, to.y),
                                           std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1},
                                          lineWidth);
        fillRect(line);
        return;
    }
    if (lineWidth > 1) {
        drawShiftedCopies([&](QtCanvas& canvas, int dx, int dy) {
            canvas.drawOnePixelLine(shifted(from, dx, dy), shifted(to, dx, dy));
        });
        return;
    }
    drawOnePixelLine(from, to);
}

void QtCanvas::drawOnePixelLine(GPixelPoint from, GPixelPoint to) {
    if (from.x == to.x || from.y == to.y) {
        int left = std::min(from.x, to.x);
        int top = std::min(from.y, to.y);
        fillPixels(left, top, std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1);
        return;
    }
    useStroke();
    if (strokeOffset == 0) {
        painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));  // has both end pixels
        return;
    }
    painter.drawLine(QPointF(from.x + strokeOffset, from.y + strokeOffset),
                     QPointF(to.x + strokeOffset, to.y + strokeOffset));
    // Scaled, a slanted square cap need not cover the end pixels' whole blocks.
    fillPixels(from.x, from.y, 1, 1);
    fillPixels(to.x, to.y, 1, 1);
}

void QtCanvas::frameRect(const GPixelBox& box) {
    if (isEmpty(box)) return;
    if (lineWidth > 1) {
        frameThickRect(box);
        return;
    }
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    if (width <= 2 || height <= 2) {
        fillRect(box);
        return;
    }
    fillPixels(box.left, box.top, width, 1);
    fillPixels(box.left, box.bottom - 1, width, 1);
    fillPixels(box.left, box.top + 1, 1, height - 2);
    fillPixels(box.right - 1, box.top + 1, 1, height - 2);
}

// The one-pixel frame's shifts over the pen fill the widened box but for the
// inside that no shift reaches.
void QtCanvas::frameThickRect(const GPixelBox& box) {
    const GPenReach reach = penReach(lineWidth);
    const GPixelBox outer = widenedBox(box, lineWidth);
    const GPixelBox hole{box.left + 1 + reach.after, box.top + 1 + reach.after,
                         box.right - 1 - reach.before, box.bottom - 1 - reach.before};
    if (box.right - box.left <= 2 || box.bottom - box.top <= 2 || isEmpty(hole)) {
        fillRect(outer);  // the one-pixel frame has no inside, or the pen covers it
        return;
    }
    fillRect({outer.left, outer.top, outer.right, hole.top});
    fillRect({outer.left, hole.bottom, outer.right, outer.bottom});
    fillRect({outer.left, hole.top, hole.left, hole.bottom});
    fillRect({hole.right, hole.top, outer.right, hole.bottom});
}

void QtCanvas::fillRect(const GPixelBox& box) {
    fillPixels(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// At ratio 1 an oval is the library's own spans: Qt's aliased ellipses leave
// their box when flat, by up to a tenth of their width at each end, and fill
// past a clip to it. Above ratio 1 Qt draws it at device resolution, kept to
// its pixel box, which is also the box its flush copies.
void QtCanvas::frameOval(const GPixelBox& box) {
    if (lineWidth > 1) {
        drawThick(
            box, [&](QtCanvas& canvas, int dx, int dy) { canvas.frameOval(shifted(box, dx, dy)); });
        return;
    }
    drawOval(box, true);
}

void QtCanvas::fillOval(const GPixelBox& box) {
    drawOval(box, false);
}

void QtCanvas::drawOval(const GPixelBox& box, bool frame) {
    if (isEmpty(box)) return;
    if (!deviceCurves()) {
        fillSpans(ovalSpans(box, boundsBox(), frame));
        return;
    }
    clipToBox(box);
    drawQtOval(box, frame);
    endClip();
}

void QtCanvas::drawQtOval(const GPixelBox& box, bool frame) {
    if (box.right - box.left <= 2 || box.bottom - box.top <= 2) {
        fillRect(box);  // too thin to have an inside
        return;
    }
    if (frame) {
        useStroke();
    } else {
        useFill();
    }
    painter.drawEllipse(strokeBox(box));
}

void QtCanvas::frameArc(const GPixelBox& box, int startAngle, int arcAngle) {
    if (lineWidth > 1) {
        drawThick(box, [&](QtCanvas& canvas, int dx, int dy) {
            canvas.frameArc(shifted(box, dx, dy), startAngle, arcAngle);
        });
        return;
    }
    drawWedge(box, startAngle, arcAngle, true);
}

void QtCanvas::fillArc(const GPixelBox& box, int startAngle, int arcAngle) {
    drawWedge(box, startAngle, arcAngle, false);
}

// Arcs and wedges are their oval's own pixels kept to the arc's angles, so that
// arcs meeting at an angle make up the oval exactly.
void QtCanvas::drawWedge(const GPixelBox& box, int startAngle, int arcAngle, bool frame) {
    if (isEmpty(box) || arcAngle == 0) return;
    if (std::abs(arcAngle) >= 360) {
        drawOval(box, frame);
        return;
    }
    std::vector<GPixelSpan> wedge = wedgeSpans(box, startAngle, arcAngle, boundsBox());
    if (!deviceCurves()) {
        fillSpans(commonSpans(wedge, ovalSpans(box, boundsBox(), frame)));
        return;
    }
    clipTo(wedge);  // inside the box
    drawQtOval(box, frame);
    endClip();
}

// The clip is set and ended by save and restore: Qt's other ways to end it
// leave the raster engine ignoring the next clip of several rectangles, or
// failing the next line.
void QtCanvas::clipTo(const std::vector<GPixelSpan>& spans) {
    QRegion region;
    for (const GPixelSpan& span : spans)
        region += QRect(span.left, span.y, span.right - span.left, 1);
    painter.save();
    painter.setClipRegion(region);
}

void QtCanvas::clipToBox(const GPixelBox& box) {
    painter.save();
    painter.setClipRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
}

void QtCanvas::endClip() {
    painter.restore();
    mode = Mode::None;  // the restore took back the pen and brush of before
}

GPixelBox QtCanvas::boundsBox() const {
    return {bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
}

// Scan lines of the target's rows alone: an outline reaching far outside costs no more.
void QtCanvas::paintPolygon(const std::vector<GPixelPoint>& points, bool fill) {
    if (!fill && lineWidth > 1 && !points.empty()) {
        GPixelBox footprint{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
        for (const GPixelPoint& pt : points) {
            footprint = {std::min(footprint.left, pt.x), std::min(footprint.top, pt.y),
                         std::max(footprint.right, pt.x + 1), std::max(footprint.bottom, pt.y + 1)};
        }
        drawThick(footprint, [&](QtCanvas& canvas, int dx, int dy) {
            std::vector<GPixelPoint> moved;
            moved.reserve(points.size());
            for (const GPixelPoint& pt : points)
                moved.push_back(shifted(pt, dx, dy));
            canvas.paintPolygon(moved, false);
        });
        return;
    }
    fillSpans(polygonSpans(points, boundsBox(), !fill));
}

// At ratio 1 the pixels are written straight into the image, which costs a
// third of Qt's rectangle calls (the raster engine keeps no pixels of its own,
// and the spans lie inside the image); else all in one call.
void QtCanvas::fillSpans(const std::vector<GPixelSpan>& spans) {
    if (spans.empty()) return;
    if (writesPixels) {
        const QRgb colour = penColor.rgb();
        uchar* bits = target->bits();
        const qsizetype stride = target->bytesPerLine();
        for (const GPixelSpan& span : spans) {
            auto* row = reinterpret_cast<QRgb*>(bits + span.y * stride);
            std::fill(row + span.left, row + span.right, colour);
        }
        return;
    }
    spanRects.clear();
    for (const GPixelSpan& span : spans)
        spanRects.emplace_back(span.left, span.y, span.right - span.left, 1);
    if (mode != Mode::Spans) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(penColor);
        mode = Mode::Spans;
    }
    painter.drawRects(spanRects.data(), static_cast<int>(spanRects.size()));
}

void QtCanvas::erase() {
    painter.fillRect(bounds, Qt::white);
}

void QtCanvas::setFont(const GFontChoice& font) {
    if (currentFont && *currentFont == font) return;
    QFont qfont(QString::fromStdString(font.family));
    qfont.setPixelSize(font.pixelSize > 0 ? font.pixelSize : kDefaultPixelSize);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(qfont);
    currentFont = font;
    fontMetrics.reset();
}

const QFontMetrics& QtCanvas::metrics() {
    if (!fontMetrics) fontMetrics.emplace(painter.fontMetrics());
    return *fontMetrics;
}

void QtCanvas::drawText(GPixelPoint origin, const std::string& text) {
    if (text.empty()) return;
    useStroke();
    painter.drawText(QPoint(origin.x, origin.y), fromBytes(text));
}

GPixelBox QtCanvas::textBox(GPixelPoint origin, const std::string& text) {
    if (text.empty()) return {0, 0, 0, 0};
    std::optional<QRect> ink;
    if (currentFont)
        ink = textInk.around(*currentFont, painter.font(), text, painter.layoutDirection());
    if (!ink) return boundsBox();
    if (ink->isEmpty()) return {0, 0, 0, 0};
    auto at = [](int from, int offset) {
        long long sum = static_cast<long long>(from) + offset;
        return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min() / 2,
                                                      std::numeric_limits<int>::max() / 2));
    };
    return {at(origin.x, ink->left()), at(origin.y, ink->top()), at(origin.x, ink->right() + 1),
            at(origin.y, ink->bottom() + 1)};
}

int QtCanvas::textWidth(const std::string& text) {
    if (text.empty()) return 0;
    return metrics().horizontalAdvance(fromBytes(text));
}

GFontInfo QtCanvas::fontInfo() {
    const QFontMetrics& fm = metrics();
    return GFontInfo{fm.ascent(), fm.descent(), fm.maxWidth(), fm.leading()};
}

void QtCanvas::drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) {
    const QImage& pixels = static_cast<const QtImageData&>(image).pixels();
    bool scaled = width != pixels.width() || height != pixels.height();
    // Set only when it changes: the engine redoes its state at every setting.
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != scaled)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    if (!scaled) {
        painter.drawImage(QPoint(topLeft.x, topLeft.y), pixels);  // the engine's plain copy
        return;
    }
    painter.drawImage(QRect(topLeft.x, topLeft.y, width, height), pixels);
}

}  // namespace nuvik
