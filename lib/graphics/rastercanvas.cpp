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

// Rows of more than a few pixels are copies of the first, which the copy
// makes faster than filling each again.
void RasterCanvas::fillBox(const GPixelBox& box) {
    constexpr std::size_t kCopiedRow = 8;
    const GPixelBox inside = intersection(box, bounds());
    if (isEmpty(inside)) return;
    const std::size_t count = static_cast<std::size_t>(inside.right - inside.left);
    const std::uint32_t* first = &store[index(inside.left, inside.top)];
    std::fill_n(&store[index(inside.left, inside.top)], count, pen);
    for (int y = inside.top + 1; y < inside.bottom; y++) {
        if (count < kCopiedRow) {
            std::fill_n(&store[index(inside.left, y)], count, pen);
        } else {
            std::memcpy(&store[index(inside.left, y)], first, count * sizeof pen);
        }
    }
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
    if (lineWidth == 1) {
        onePixelLine(from, to);
        return;
    }
    // Qt's copies, but for those whose cut it may round its own way, spread;
    // those are drawn as lineSpans has them, one by one.
    std::vector<GPixelPoint> unclear;
    fillSpans(thickLineSpans(from, to, lineWidth, columns, rows, unclear));
    for (GPixelPoint shift : unclear)
        onePixelLine({from.x + shift.x, from.y + shift.y}, {to.x + shift.x, to.y + shift.y});
}

// Qt's one-pixel line at ratio 1 (see lineSpans), kept to the canvas.
void RasterCanvas::onePixelLine(GPixelPoint from, GPixelPoint to) {
    for (const GPixelSpan& span : lineSpans(from, to, columns, rows)) {
        for (int x = span.left; x < span.right; x++)
            plot(x, span.y);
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
    const GShiftRange square{-reach.before, reach.after};
    const GPixelBox inside = bounds();
    for (const GPixelSpan& span : spreadSpans(outline(source), square, square)) {
        const int left = std::max(span.left, inside.left);
        const int right = std::min(span.right, inside.right);
        if (span.y < inside.top || span.y >= inside.bottom || left >= right) continue;
        std::fill_n(&store[index(left, span.y)], right - left, pen);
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

// A source pixel's share of a scaled pixel along one axis: the nearer of the
// two source pixels around the sample and the weight of the farther, in 256ths.
struct Tap {
    int near;
    int far;
    int weight;
};

// Where the `count` pixels of a side `scaled` long sample a source side
// `sourceLength` long: at their centres, between the centres of the source's.
std::vector<Tap> taps(int count, int first, int scaled, int sourceLength) {
    std::vector<Tap> result(static_cast<std::size_t>(count));
    const double scale = static_cast<double>(sourceLength) / scaled;
    for (int i = 0; i < count; i++) {
        const double at = std::clamp((first + i + 0.5) * scale - 0.5, 0.0, sourceLength - 1.0);
        const int near = static_cast<int>(at);
        result[static_cast<std::size_t>(i)] = {near, std::min(near + 1, sourceLength - 1),
                                               static_cast<int>(std::lround((at - near) * 256))};
    }
    return result;
}

// The four pixels around a sample mixed by their weights, channel by channel.
void mixTaps(const RasterImage& image, const Tap& across, const Tap& down, int rgba[4]) {
    const std::uint8_t* a = image.at(across.near, down.near);
    const std::uint8_t* b = image.at(across.far, down.near);
    const std::uint8_t* c = image.at(across.near, down.far);
    const std::uint8_t* d = image.at(across.far, down.far);
    for (int channel = 0; channel < 4; channel++) {
        const int top = a[channel] * (256 - across.weight) + b[channel] * across.weight;
        const int bottom = c[channel] * (256 - across.weight) + d[channel] * across.weight;
        rgba[channel] = (top * (256 - down.weight) + bottom * down.weight + 32768) >> 16;
    }
}

}  // namespace

void RasterCanvas::blendPixel(int x, int y, const int rgba[4]) {
    std::uint32_t& pixel = store[index(x, y)];
    if (rgba[3] == 255) {
        pixel = packedPixel((rgba[0] << 16) | (rgba[1] << 8) | rgba[2]);
        return;
    }
    const int under = rgbOf(pixel);
    pixel = packedPixel((blend(rgba[0], (under >> 16) & 0xFF, rgba[3]) << 16) |
                        (blend(rgba[1], (under >> 8) & 0xFF, rgba[3]) << 8) |
                        blend(rgba[2], under & 0xFF, rgba[3]));
}

// At its own size the image's pixels are copied (the image's bytes are in the
// canvas's order); scaled, each pixel is the source smoothed between its four
// nearest pixels, as the Qt canvas smooths it. Pixels that are not opaque are
// laid over the canvas by their alpha.
void RasterCanvas::drawImage(const GImageData& image, GPixelPoint topLeft, int width, int height) {
    const auto* source = dynamic_cast<const RasterImage*>(&image);
    if (source == nullptr || width <= 0 || height <= 0) return;
    const GPixelBox box{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    const GPixelBox inside = intersection(box, bounds());
    if (isEmpty(inside)) return;
    const int count = inside.right - inside.left;
    if (width == source->width() && height == source->height()) {
        for (int y = inside.top; y < inside.bottom; y++) {
            const std::uint8_t* from = source->at(inside.left - topLeft.x, y - topLeft.y);
            if (source->opaque()) {
                std::memcpy(&store[index(inside.left, y)], from,
                            static_cast<std::size_t>(count) * 4);
                continue;
            }
            for (int i = 0; i < count; i++) {
                const int rgba[4] = {from[4 * i], from[4 * i + 1], from[4 * i + 2],
                                     from[4 * i + 3]};
                blendPixel(inside.left + i, y, rgba);
            }
        }
        return;
    }
    const std::vector<Tap> across = taps(count, inside.left - topLeft.x, width, source->width());
    const std::vector<Tap> down =
        taps(inside.bottom - inside.top, inside.top - topLeft.y, height, source->height());
    for (int y = inside.top; y < inside.bottom; y++) {
        const Tap& row = down[static_cast<std::size_t>(y - inside.top)];
        for (int i = 0; i < count; i++) {
            int rgba[4];
            mixTaps(*source, across[static_cast<std::size_t>(i)], row, rgba);
            blendPixel(inside.left + i, y, rgba);
        }
    }
}

}  // namespace nuvik
