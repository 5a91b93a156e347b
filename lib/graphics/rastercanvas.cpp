// rastercanvas: the drawing primitives on plain pixels. Rectangles and straight
// lines are filled boxes; ovals, arcs and polygons are the spans of
// gpixelspans; slanted lines follow Qt's one-pixel line; thick outlines are
// the one-pixel outline spread by the pen's square, as on the Qt canvas.
#include "rastercanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gpenwidth.h"
#include "rasterfonts.h"
#include "rasterimage.h"

namespace nuvik {

namespace {

constexpr int kWhite = 0xFFFFFF;

bool isEmpty(const GPixelBox& box) {
    return box.right <= box.left || box.bottom <= box.top;
}

GPixelBox intersection(const GPixelBox& a, const GPixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

GPixelBox shifted(const GPixelBox& box, int dx, int dy) {
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

}  // namespace

std::uint32_t RasterCanvas::packedPixel(int rgb) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
                                   static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                                   static_cast<std::uint8_t>(rgb & 0xFF), 0xFF};
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}

int RasterCanvas::rgbOf(std::uint32_t pixel) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &pixel, sizeof pixel);
    return (bytes[0] << 16) | (bytes[1] << 8) | bytes[2];
}

RasterCanvas::RasterCanvas(int width, int height)
    : columns(std::max(width, 0)),
      rows(std::max(height, 0)),
      store(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows),
            packedPixel(kWhite)),
      pen(packedPixel(0)) {}

RasterCanvas::~RasterCanvas() = default;

void RasterCanvas::setPenColor(int rgb) {
    pen = packedPixel(rgb);
}

void RasterCanvas::fillBox(const GPixelBox& box) {
    const GPixelBox inside = intersection(box, bounds());
    for (int y = inside.top; y < inside.bottom; y++)
        std::fill_n(&store[index(inside.left, y)], std::max(0, inside.right - inside.left), pen);
}

// Spans lie inside the canvas: they were made with its bounds as their clip.
void RasterCanvas::fillSpans(const std::vector<GPixelSpan>& spans) {
    for (const GPixelSpan& span : spans)
        std::fill(&store[index(span.left, span.y)],
                  &store[index(span.left, span.y)] + (span.right - span.left), pen);
}

void RasterCanvas::plot(int x, int y) {
    if (x >= 0 && y >= 0 && x < columns && y < rows) store[index(x, y)] = pen;
}

void RasterCanvas::erase() {
    std::fill(store.begin(), store.end(), packedPixel(kWhite));
}

// ---- Lines ----

void RasterCanvas::drawLine(GPixelPoint from, GPixelPoint to) {
    const bool straight = from.x == to.x || from.y == to.y;
    if (straight) {
        const GPixelBox line{std::min(from.x, to.x), std::min(from.y, to.y),
                             std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1};
        fillBox(lineWidth > 1 ? widenedBox(line, lineWidth) : line);
        return;
    }
    const GPenReach reach = penReach(lineWidth);
    for (int dy = -reach.before; dy <= reach.after; dy++) {
        for (int dx = -reach.before; dx <= reach.after; dx++)
            onePixelLine({from.x + dx, from.y + dy}, {to.x + dx, to.y + dy});
    }
}

// Qt's one-pixel line at ratio 1: one pixel per column of a line wider than
// high (per row of one higher than wide), from the end with the smaller
// major coordinate; the minor coordinate steps by the slope in 16.16 fixed
// point, truncated, starting half a step on when it grows and at once when
// it shrinks. Only the columns (rows) on the canvas are visited.
void RasterCanvas::onePixelLine(GPixelPoint from, GPixelPoint to) {
    const bool wide = std::llabs(static_cast<long long>(to.x) - from.x) >=
                      std::llabs(static_cast<long long>(to.y) - from.y);
    // Major coordinate first.
    long long major0 = wide ? from.x : from.y;
    long long minor0 = wide ? from.y : from.x;
    long long major1 = wide ? to.x : to.y;
    long long minor1 = wide ? to.y : to.x;
    if (major1 < major0) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    const long long steps = major1 - major0;
    if (steps == 0) {
        plot(from.x, from.y);
        return;
    }
    const long long increment = (minor1 - minor0) * 65536 / steps;  // truncated toward 0
    const long long start = minor0 * 65536 + (increment > 0 ? (increment + 1) / 2 : 0);
    const long long extent = wide ? columns : rows;
    const long long first = std::max(major0, 0LL);
    const long long last = std::min(major1, extent - 1);
    for (long long major = first; major <= last; major++) {
        const long long minorFixed = start + (major - major0) * increment;
        const long long minor =
            minorFixed >= 0 ? minorFixed / 65536 : -((-minorFixed + 65535) / 65536);
        if (wide) {
            plot(static_cast<int>(major),
                 static_cast<int>(std::clamp(minor, -1LL, static_cast<long long>(rows))));
        } else {
            plot(static_cast<int>(std::clamp(minor, -1LL, static_cast<long long>(columns))),
                 static_cast<int>(major));
        }
    }
}

// ---- Rectangles ----

void RasterCanvas::frameRect(const GPixelBox& box) {
    if (isEmpty(box)) return;
    if (lineWidth > 1) {
        thickFrameRect(box);
        return;
    }
    if (box.right - box.left <= 2 || box.bottom - box.top <= 2) {
        fillBox(box);
        return;
    }
    fillBox({box.left, box.top, box.right, box.top + 1});
    fillBox({box.left, box.bottom - 1, box.right, box.bottom});
    fillBox({box.left, box.top + 1, box.left + 1, box.bottom - 1});
    fillBox({box.right - 1, box.top + 1, box.right, box.bottom - 1});
}

// The one-pixel frame's shifts over the pen fill the widened box but for the
// inside that no shift reaches.
void RasterCanvas::thickFrameRect(const GPixelBox& box) {
    const GPenReach reach = penReach(lineWidth);
    const GPixelBox outer = widenedBox(box, lineWidth);
    const GPixelBox hole{box.left + 1 + reach.after, box.top + 1 + reach.after,
                         box.right - 1 - reach.before, box.bottom - 1 - reach.before};
    if (box.right - box.left <= 2 || box.bottom - box.top <= 2 || isEmpty(hole)) {
        fillBox(outer);
        return;
    }
    fillBox({outer.left, outer.top, outer.right, hole.top});
    fillBox({outer.left, hole.bottom, outer.right, outer.bottom});
    fillBox({outer.left, hole.top, hole.left, hole.bottom});
    fillBox({hole.right, hole.top, outer.right, hole.bottom});
}

void RasterCanvas::fillRect(const GPixelBox& box) {
    fillBox(box);
}

// ---- Ovals, arcs and polygons ----

// The oval's pixels inside `clip`, kept to the arc's angles unless it turns
// a whole circle or more.
std::vector<GPixelSpan> RasterCanvas::curveSpans(const GPixelBox& box, int startAngle, int arcAngle,
                                                 bool frame, const GPixelBox& clip) const {
    if (isEmpty(box) || arcAngle == 0) return {};
    if (std::abs(arcAngle) >= 360) return ovalSpans(box, clip, frame);
    return commonSpans(wedgeSpans(box, startAngle, arcAngle, clip), ovalSpans(box, clip, frame));
}

void RasterCanvas::curve(const GPixelBox& box, int startAngle, int arcAngle, bool frame) {
    if (frame && lineWidth > 1) {
        thickOutline(box, [&](const GPixelBox& clip) {
            return curveSpans(box, startAngle, arcAngle, true, clip);
        });
        return;
    }
    fillSpans(curveSpans(box, startAngle, arcAngle, frame, bounds()));
}

void RasterCanvas::frameOval(const GPixelBox& box) {
    curve(box, 0, 360, true);
}

void RasterCanvas::fillOval(const GPixelBox& box) {
    curve(box, 0, 360, false);
}

void RasterCanvas::frameArc(const GPixelBox& box, int startAngle, int arcAngle) {
    curve(box, startAngle, arcAngle, true);
}

void RasterCanvas::fillArc(const GPixelBox& box, int startAngle, int arcAngle) {
    curve(box, startAngle, arcAngle, false);
}

void RasterCanvas::paintPolygon(const std::vector<GPixelPoint>& points, bool fill) {
    if (fill || lineWidth == 1 || points.empty()) {
        fillSpans(polygonSpans(points, bounds(), !fill));
        return;
    }
    GPixelBox footprint{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const GPixelPoint& pt : points) {
        footprint = {std::min(footprint.left, pt.x), std::min(footprint.top, pt.y),
                     std::max(footprint.right, pt.x + 1), std::max(footprint.bottom, pt.y + 1)};
    }
    thickOutline(footprint,
                 [&](const GPixelBox& clip) { return polygonSpans(points, clip, true); });
}

// The one-pixel outline's spans within `footprint` (a box that holds it) and
// as near the canvas as the pen can reach from, spread by the pen's square.
template <typename Outline>
void RasterCanvas::thickOutline(const GPixelBox& footprint, Outline outline) {
    const GPenReach reach = penReach(lineWidth);
    const GPixelBox reachable{-reach.after, -reach.after, columns + reach.before,
                              rows + reach.before};
    const GPixelBox source = intersection(footprint, reachable);
    if (isEmpty(source)) return;
    const GPixelBox spread = widenedBox(source, lineWidth);
    GPixelMask mask(spread.right - spread.left, spread.bottom - spread.top);
    for (const GPixelSpan& span : outline(source)) {
        for (int x = span.left; x < span.right; x++)
            mask.at(x - spread.left, span.y - spread.top) = 1;
    }
    spreadPen(mask, lineWidth, 1);
    const GPixelBox inside = intersection(spread, bounds());
    for (int y = inside.top; y < inside.bottom; y++) {
        for (int x = inside.left; x < inside.right; x++) {
            if (mask.at(x - spread.left, y - spread.top) != 0) store[index(x, y)] = pen;
        }
    }
}

// ---- Text ----

void RasterCanvas::setFont(const GFontChoice& choice) {
    if (fontChosen && choice == font) return;
    font = choice;
    fontChosen = true;
    openFont.reset();
}

const RasterTextFont* RasterCanvas::textFont() {
    if (!openFont) openFont = RasterTextFont::open(fontChosen ? font : GFontChoice{});
    return openFont.get();
}

void RasterCanvas::drawText(GPixelPoint origin, const std::string& text) {
    const RasterTextFont* face = textFont();
    if (face == nullptr || text.empty()) return;
    for (const GPixelSpan& span : face->ink(text)) {
        fillBox({origin.x + span.left, origin.y + span.y, origin.x + span.right,
                 origin.y + span.y + 1});
    }
}

GPixelBox RasterCanvas::textBox(GPixelPoint origin, const std::string& text) {
    const RasterTextFont* face = textFont();
    if (face == nullptr || text.empty()) return {0, 0, 0, 0};
    const GPixelBox ink = face->inkBox(text);
    if (isEmpty(ink)) return {0, 0, 0, 0};
    return shifted(ink, origin.x, origin.y);
}

int RasterCanvas::textWidth(const std::string& text) {
    const RasterTextFont* face = textFont();
    return face == nullptr ? 0 : face->width(text);
}

GFontInfo RasterCanvas::fontInfo() {
    const RasterTextFont* face = textFont();
    return face == nullptr ? GFontInfo{} : face->info();
}

// ---- Images ----

namespace {

// `over` with alpha `alpha` laid on `under`, one channel.
std::uint8_t blend(int over, int under, int alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

void RasterCanvas::drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) {
    const auto* source = dynamic_cast<const RasterImage*>(&image);
    if (source == nullptr || width <= 0 || height <= 0) return;
    const GPixelBox box{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    const GPixelBox inside = intersection(box, bounds());
    for (int y = inside.top; y < inside.bottom; y++) {
        const long long fromY = static_cast<long long>(y - topLeft.y) * source->height() / height;
        for (int x = inside.left; x < inside.right; x++) {
            const long long fromX = static_cast<long long>(x - topLeft.x) * source->width() / width;
            const std::uint8_t* rgba = source->at(static_cast<int>(fromX), static_cast<int>(fromY));
            std::uint32_t& pixel = store[index(x, y)];
            if (rgba[3] == 255) {
                pixel = packedPixel((rgba[0] << 16) | (rgba[1] << 8) | rgba[2]);
                continue;
            }
            const int under = rgbOf(pixel);
            pixel = packedPixel((blend(rgba[0], (under >> 16) & 0xFF, rgba[3]) << 16) |
                                (blend(rgba[1], (under >> 8) & 0xFF, rgba[3]) << 8) |
                                blend(rgba[2], under & 0xFF, rgba[3]));
        }
    }
}

}  // namespace nuvik
