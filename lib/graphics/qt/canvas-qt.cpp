// canvas-qt: the drawing primitives on a QImage with one held-open QPainter.
// Straight edges are filled as whole window pixels so the pixel-box rule holds
// at every device pixel ratio; polygons, and ovals and arcs at ratio 1, are the
// spans of gpixelspans; above it ovals use Qt's aliased stroking and filling
// kept to their box, arcs the same clipped to their angles.
#include "canvas-qt.h"

#include <QRegion>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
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

namespace {

// Rounds num / den down and up; den is positive.
int floorDiv(int num, int den) {
    return num >= 0 ? num / den : -((-num + den - 1) / den);
}

int ceilDiv(int num, int den) {
    return -floorDiv(-num, den);
}

// The smallest number of window pixels that is a whole number of device
// pixels at `ratio`, up to 8, or 0.
int windowPeriod(qreal ratio) {
    for (int period = 1; period <= 8; period++) {
        const qreal device = period * ratio;
        if (std::abs(device - std::round(device)) < 1e-9) return period;
    }
    return 0;
}

// The pixels of `image` within `size` that are not black, as spans; each is
// made black again, so the image is black when it is drawn on next. Runs of
// four black pixels are stepped over at once.
std::vector<GPixelSpan> takeInk(QImage& image, QSize size) {
    std::vector<GPixelSpan> spans;
    const int width = size.width();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto isInk = [](QRgb pixel) { return (pixel & 0xFFFFFF) != 0; };
    for (int y = 0; y < size.height(); y++) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = 0; x < width;) {
            if (x + 4 <= width) {
                std::uint64_t first = 0;
                std::uint64_t second = 0;
                std::memcpy(&first, row + x, sizeof first);
                std::memcpy(&second, row + x + 2, sizeof second);
                if ((first | second) == 0) {
                    x += 4;
                    continue;
                }
            }
            if (!isInk(row[x])) {
                row[x++] = 0;
                continue;
            }
            const int from = x;
            while (x < width && isInk(row[x]))
                row[x++] = 0;
            spans.push_back({y, from, x});
        }
    }
    return spans;
}

// Spans made of sorted runs, each sorted by row, then column, that start at
// `starts`, merged into one sorted the same way (spans may overlap).
void mergeRuns(std::vector<GPixelSpan>& spans, std::vector<std::size_t> starts) {
    auto before = [](const GPixelSpan& a, const GPixelSpan& b) {
        return a.y != b.y ? a.y < b.y : a.left < b.left;
    };
    starts.push_back(spans.size());
    while (starts.size() > 2) {
        std::vector<std::size_t> merged;
        for (std::size_t i = 0; i + 2 < starts.size() + 1; i += 2) {
            merged.push_back(starts[i]);
            if (i + 2 < starts.size()) {
                std::inplace_merge(spans.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                                   spans.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]),
                                   spans.begin() + static_cast<std::ptrdiff_t>(starts[i + 2]),
                                   before);
            }
        }
        merged.push_back(spans.size());
        starts = std::move(merged);
    }
}

}  // namespace

// The shifts of the one-pixel outline's copies along each axis: the pen's reach.
GShiftRange QtCanvas::penShifts() const {
    const GPenReach reach = penReach(lineWidth);
    return {-reach.before, reach.after};
}

// How far a pen reaching beyond the image could still draw into it: the target's box widened.
GPixelBox QtCanvas::reachableBox() const {
    const GPenReach reach = penReach(lineWidth);
    const GPixelBox box = boundsBox();
    return {box.left - reach.after, box.top - reach.after, box.right + reach.before,
            box.bottom + reach.before};
}

// The one-pixel outline's window pixels, spread over the pen's square and
// filled: the union of its copies shifted by whole window pixels.
void QtCanvas::fillSpread(const std::vector<GPixelSpan>& onePixel) {
    const GPenReach reach = penReach(lineWidth);
    const GShiftRange pen{-reach.before, reach.after};
    fillInImage(spreadSpans(onePixel, pen, pen));
}

// Where Qt draws the one-pixel outline at device resolution: it is drawn on
// a black scratch image of its `footprint` (a box that holds it) once for each
// shift below the window period (the fewest window pixels that make whole
// device pixels: 1 at whole ratios, 2 at 1.5), and each drawing's device
// pixels are spread by the shifts of whole periods, so the cost does not grow
// with the width. The result is the union of the outline's whole-pixel shifts
// over the pen. The drawings are plain opaque strokes: a raster operation
// would send Qt's fills through its generic blending, which hands them to
// its thread pool.
template <typename Outline>
void QtCanvas::drawThick(const GPixelBox& footprint, const ThickShape& shape, Outline outline,
                         GShiftRange columns, GShiftRange rows, bool copiesFirst) {
    const GPixelBox reachable = reachableBox();
    if (isEmpty(intersection(footprint, reachable))) return;
    const qreal ratio = target->devicePixelRatio();
    const int period = windowPeriod(ratio);
    // At periods above 2 (1.25, 1.75) Qt's drawing moved by a period was seen
    // to differ from its drawing in place: those draw every shifted copy.
    if (period == 0 || period > 2 || target->depth() != 32) {
        drawShiftedCopies(outline);
        return;
    }
    const int step = qRound(period * ratio);  // device pixels in a period
    // All of an outline no larger than the image is drawn, as Qt's drawing
    // of a part does not depend on where the image cuts it, so one partly
    // outside spreads as it does inside; of a larger one only what can reach the image.
    auto area = [](const GPixelBox& box) {
        return static_cast<long long>(box.right - box.left) * (box.bottom - box.top);
    };
    const GPixelBox source =
        area(footprint) <= area(reachable) ? footprint : intersection(footprint, reachable);
    // The scratch starts at a whole period, so it lies whole device pixels from the target.
    const int left = floorDiv(source.left, period) * period;
    const int top = floorDiv(source.top, period) * period;
    // What Qt draws on the scratch, and so the spread, depends only on these.
    const ThickKey key{
        shape,
        {footprint.left - left, footprint.top - top, source.left - footprint.left,
         source.top - footprint.top, source.right - footprint.left, source.bottom - footprint.top,
         columns.first, columns.last, rows.first, rows.last, step}};
    const std::vector<GPixelSpan>* spread = findSpread(key);
    if (spread == nullptr && copiesFirst && !seenBefore(key)) {
        drawShiftedCopies(outline);
        return;
    }
    if (spread == nullptr) {
        spread = &keepSpread(key, deviceSpans(spreadOfDrawings(source, left, top, period, step,
                                                               columns, rows, outline),
                                              step));
    }
    fillDeviceSpans(*spread, left / period * step, top / period * step);
}

// The drawings of the one-pixel outline at each shift below the period, on
// the scratch at (-left, -top), spread into the residues' spans, from the
// scratch's first period.
template <typename Outline>
std::vector<std::vector<GPixelSpan>> QtCanvas::spreadOfDrawings(const GPixelBox& source, int left,
                                                                int top, int period, int step,
                                                                GShiftRange columns,
                                                                GShiftRange rows, Outline outline) {
    std::vector<std::vector<GPixelSpan>> residues(static_cast<std::size_t>(step * step));
    const int periodsWide = (source.right - left) / period + 1;
    const int periodsHigh = (source.bottom - top) / period + 1;
    const QSize size(periodsWide * step, periodsHigh * step);
    // Kept black between outlines: each drawing's ink is taken off as it is read.
    if (scratch.width() < size.width() || scratch.height() < size.height() ||
        scratch.devicePixelRatio() != target->devicePixelRatio()) {
        scratch = QImage(std::max(size.width(), scratch.width()),
                         std::max(size.height(), scratch.height()), QImage::Format_RGB32);
        if (scratch.isNull()) return residues;  // no memory for it: the outline is left out
        scratch.setDevicePixelRatio(target->devicePixelRatio());
        // By hand, as QImage::fill hands large images to other threads.
        std::memset(scratch.bits(), 0, static_cast<std::size_t>(scratch.sizeInBytes()));
    }
    // The whole periods that, with the shift below one, make a shift of the range.
    auto shifts = [&](GShiftRange range, int shift) {
        return GShiftRange{ceilDiv(range.first - shift, period),
                           floorDiv(range.last - shift, period)};
    };
    std::vector<std::vector<std::size_t>> drawingStarts(residues.size());
    QtCanvas onePixel(&scratch);
    // Nothing is drawn outside the part read back, so the rest stays black.
    onePixel.painter.setClipRect(QRect(0, 0, periodsWide * period, periodsHigh * period));
    onePixel.setPenColor(0xFFFFFF);
    for (int shiftY = 0; shiftY < period; shiftY++) {
        for (int shiftX = 0; shiftX < period; shiftX++) {
            outline(onePixel, shiftX - left, shiftY - top);
            for (std::size_t i = 0; i < residues.size(); i++)
                drawingStarts[i].push_back(residues[i].size());
            spreadDevice(takeInk(scratch, size), step, shifts(columns, shiftX),
                         shifts(rows, shiftY), residues);
        }
    }
    for (std::size_t i = 0; i < residues.size(); i++)
        mergeRuns(residues[i], drawingStarts[i]);
    return residues;
}

// Whether the outline was seen lately, noting it if not.
bool QtCanvas::seenBefore(const ThickKey& key) {
    constexpr std::size_t kNoted = 8;
    if (std::find(seenThick.begin(), seenThick.end(), key) != seenThick.end()) return true;
    if (seenThick.size() < kNoted) {
        seenThick.push_back(key);
    } else {
        seenThick[nextSeen++ % kNoted] = key;
    }
    return false;
}

const std::vector<GPixelSpan>* QtCanvas::findSpread(const ThickKey& key) {
    for (ThickEntry& entry : thickSpreads) {
        if (entry.key == key) {
            entry.lastUse = ++thickUses;
            return &entry.spans;
        }
    }
    return nullptr;
}

// Keeps the spread in place of the one used longest ago, unless it is too
// large to be worth keeping.
const std::vector<GPixelSpan>& QtCanvas::keepSpread(const ThickKey& key,
                                                    std::vector<GPixelSpan> spans) {
    constexpr std::size_t kKept = 8;
    constexpr std::size_t kMostSpans = 1 << 16;
    ThickEntry* slot = nullptr;
    if (spans.size() > kMostSpans) {
        slot = &uncachedSpread;
    } else if (thickSpreads.size() < kKept) {
        slot = &thickSpreads.emplace_back();
    } else {
        slot = &*std::min_element(
            thickSpreads.begin(), thickSpreads.end(),
            [](const ThickEntry& a, const ThickEntry& b) { return a.lastUse < b.lastUse; });
    }
    *slot = ThickEntry{key, std::move(spans), ++thickUses};
    return slot->spans;
}

// Device spans moved by (dx, dy) device pixels, cut to the image, filled.
void QtCanvas::fillDeviceSpans(const std::vector<GPixelSpan>& spans, int dx, int dy) {
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    const QRgb colour = penColor.rgb();
    const int width = target->width();
    const int height = target->height();
    for (const GPixelSpan& span : spans) {
        const int y = span.y + dy;
        if (y < 0 || y >= height) continue;
        const int from = std::max(0, span.left + dx);
        const int to = std::min(width, span.right + dx);
        if (from >= to) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + from, row + to, colour);
    }
}

// Device pixel (step * x + u, step * y + v) is pixel (x, y) of residue (u, v):
// a shift by whole steps keeps a pixel in its residue, where it is a shift by
// whole pixels, which spreadSpans makes. Each residue's spread is added to
// what `spread` holds of it.
void QtCanvas::spreadDevice(const std::vector<GPixelSpan>& device, int step, GShiftRange columns,
                            GShiftRange rows, std::vector<std::vector<GPixelSpan>>& spread) {
    if (device.empty() || columns.last < columns.first || rows.last < rows.first) return;
    const auto residues = static_cast<std::size_t>(step);
    residuePixels.resize(residues * residues);
    for (std::vector<GPixelSpan>& pixels : residuePixels)
        pixels.clear();
    for (const GPixelSpan& span : device) {
        const int y = floorDiv(span.y, step);
        const auto v = static_cast<std::size_t>(span.y - y * step);
        for (int u = 0; u < step; u++) {
            const int from = ceilDiv(span.left - u, step);
            const int to = ceilDiv(span.right - u, step);
            if (from < to)
                residuePixels[v * residues + static_cast<std::size_t>(u)].push_back({y, from, to});
        }
    }
    for (std::size_t i = 0; i < residuePixels.size(); i++) {
        const std::vector<GPixelSpan> spans = spreadSpans(residuePixels[i], columns, rows);
        spread[i].insert(spread[i].end(), spans.begin(), spans.end());
    }
}

// The residues' spans as device spans, device row by device row.
std::vector<GPixelSpan> QtCanvas::deviceSpans(const std::vector<std::vector<GPixelSpan>>& spread,
                                              int step) {
    std::vector<GPixelSpan> spans;
    const auto residues = static_cast<std::size_t>(step);
    residueRow.resize(residues);
    std::vector<std::size_t> next(residues);
    for (std::size_t v = 0; v < residues; v++) {
        std::fill(next.begin(), next.end(), 0);
        const std::vector<GPixelSpan>* of = &spread[v * residues];
        for (;;) {
            // The lowest row any residue of this row residue has left.
            int y = INT_MAX;
            for (std::size_t u = 0; u < residues; u++) {
                if (next[u] < of[u].size()) y = std::min(y, of[u][next[u]].y);
            }
            if (y == INT_MAX) break;
            for (std::size_t u = 0; u < residues; u++) {
                const std::size_t first = next[u];
                while (next[u] < of[u].size() && of[u][next[u]].y == y)
                    next[u]++;
                residueRow[u] = {of[u].data() + first, of[u].data() + next[u]};
            }
            addResidueRow(y * step + static_cast<int>(v), spans);
        }
    }
    return spans;
}

// One device row from the spans of its column residues in residueRow: where
// every residue holds a column the device pixels of its step are all set and
// make one run; elsewhere the pixels of the residues that hold it. A
// residue's spans are sorted by column and may overlap.
void QtCanvas::addResidueRow(int y, std::vector<GPixelSpan>& spans) {
    const int step = static_cast<int>(residueRow.size());
    rowCuts.clear();
    for (const auto& [first, last] : residueRow) {
        for (const GPixelSpan* span = first; span != last; span++) {
            rowCuts.push_back(span->left);
            rowCuts.push_back(span->right);
        }
    }
    std::sort(rowCuts.begin(), rowCuts.end());
    rowCuts.erase(std::unique(rowCuts.begin(), rowCuts.end()), rowCuts.end());
    const std::size_t rowStart = spans.size();
    auto add = [&](int from, int to) {
        if (spans.size() > rowStart && spans.back().right == from) {
            spans.back().right = to;
        } else {
            spans.push_back({y, from, to});
        }
    };
    for (std::size_t i = 0; i + 1 < rowCuts.size(); i++) {
        const int from = rowCuts[i];
        const int to = rowCuts[i + 1];
        int holding = 0;
        for (std::size_t u = 0; u < residueRow.size(); u++) {
            auto& [at, end] = residueRow[u];
            // Past the spans ending before the cut: the next one holds it if any does.
            while (at != end && at->right <= from)
                at++;
            if (at != end && at->left <= from) holding |= 1 << u;
        }
        if (holding == 0) continue;
        if (holding == (1 << step) - 1) {
            add(from * step, to * step);
            continue;
        }
        // The runs of residues holding it, the same in each period.
        for (int x = from; x < to; x++) {
            for (int u = 0; u < step;) {
                if ((holding & (1 << u)) == 0) {
                    u++;
                    continue;
                }
                const int first = u;
                while (u < step && (holding & (1 << u)) != 0)
                    u++;
                add(x * step + first, x * step + u);
            }
        }
    }
}

// The one-pixel outline drawn at each of the pen's offsets on the target
// itself: for slanted lines (see drawLine), and at ratios whose window period
// is longer than drawThick takes.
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

// A thick slanted line is its one-pixel line spread over the pen where it
// stays inside the image (at ratio 1 the line's own spans, as Qt draws it,
// for the shifts that keep it inside), else drawn at each of the pen's offsets on the target
// itself: where a slanted line leaves the image, the pixels Qt draws depend on where it is cut, so
// a copy drawn elsewhere would not match.
void QtCanvas::drawLine(GPixelPoint from, GPixelPoint to) {
    if (lineWidth > 1 && (from.x == to.x || from.y == to.y)) {
        const GPixelBox line = widenedBox({std::min(from.x, to.x), std::min(from.y, to.y),
                                           std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1},
                                          lineWidth);
        fillRect(line);
        return;
    }
    if (lineWidth > 1) {
        auto copy = [&](QtCanvas& canvas, int dx, int dy) {
            canvas.drawOnePixelLine(shifted(from, dx, dy), shifted(to, dx, dy));
        };
        const GPixelBox footprint{std::min(from.x, to.x), std::min(from.y, to.y),
                                  std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1};
        if (!deviceCurves()) {
            drawThickLine(from, to);
            return;
        }
        // The shifts along an axis that keep the footprint inside the image.
        const GShiftRange pen = penShifts();
        auto inside = [&](int low, int high, int extent) {
            return GShiftRange{std::max(pen.first, -low), std::min(pen.last, extent - high)};
        };
        const GPixelBox image = boundsBox();
        const GShiftRange columns = inside(footprint.left, footprint.right, image.right);
        const GShiftRange rows = inside(footprint.top, footprint.bottom, image.bottom);
        const bool whole = columns.first == pen.first && columns.last == pen.last &&
                           rows.first == pen.first && rows.last == pen.last;
        // Up to width 4 the copies cost less than the spreading's set-up,
        // which only a line drawn again gets back.
        if (columns.last < columns.first || rows.last < rows.first || (!whole && lineWidth <= 4)) {
            drawShiftedCopies(copy);
            return;
        }
        // The copies that stay inside are not cut, so a copy drawn elsewhere matches them.
        drawThick(footprint,
                  {2, from.x - footprint.left, from.y - footprint.top, to.x - footprint.left,
                   to.y - footprint.top},
                  copy, columns, rows, whole && lineWidth <= 4);
        // The others, which the image cuts, by Qt on the target itself.
        const int width = lineWidth;
        lineWidth = 1;
        for (int dy = pen.first; dy <= pen.last; dy++) {
            for (int dx = pen.first; dx <= pen.last; dx++) {
                const bool spread = dx >= columns.first && dx <= columns.last && dy >= rows.first &&
                                    dy <= rows.last;
                if (!spread) copy(*this, dx, dy);
            }
        }
        lineWidth = width;
        return;
    }
    drawOnePixelLine(from, to);
}

// At ratio 1 the copies of Qt's one-pixel line are the library's spans, but
// for those whose cut Qt may round its own way, which Qt draws.
void QtCanvas::drawThickLine(GPixelPoint from, GPixelPoint to) {
    std::vector<GPixelPoint> unclear;
    fillSpans(thickLineSpans(from, to, lineWidth, target->width(), target->height(), unclear));
    const int width = lineWidth;
    lineWidth = 1;
    for (GPixelPoint shift : unclear)
        drawOnePixelLine(shifted(from, shift.x, shift.y), shifted(to, shift.x, shift.y));
    lineWidth = width;
}

// Spans cut to the image, filled.
void QtCanvas::fillInImage(std::vector<GPixelSpan> spans) {
    const GPixelBox clip = boundsBox();
    std::size_t kept = 0;  // the spans cut to the image, kept in place
    for (GPixelSpan span : spans) {
        if (span.y < clip.top || span.y >= clip.bottom) continue;
        span.left = std::max(span.left, clip.left);
        span.right = std::min(span.right, clip.right);
        if (span.left < span.right) spans[kept++] = span;
    }
    spans.resize(kept);
    fillSpans(spans);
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
    if (lineWidth > 1 && !deviceCurves()) {
        if (!isEmpty(box)) fillSpread(ovalSpans(box, reachableBox(), true));
        return;
    }
    if (lineWidth > 1) {
        drawThick(
            box, {0, box.right - box.left, box.bottom - box.top, 0, 0},
            [&](QtCanvas& canvas, int dx, int dy) { canvas.frameOval(shifted(box, dx, dy)); },
            penShifts(), penShifts());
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
    if (lineWidth > 1 && !deviceCurves()) {
        if (isEmpty(box) || arcAngle == 0) return;
        if (std::abs(arcAngle) >= 360) {
            frameOval(box);
            return;
        }
        const GPixelBox reachable = reachableBox();
        fillSpread(commonSpans(wedgeSpans(box, startAngle, arcAngle, reachable),
                               ovalSpans(box, reachable, true)));
        return;
    }
    if (lineWidth > 1) {
        drawThick(
            box, {1, box.right - box.left, box.bottom - box.top, startAngle, arcAngle},
            [&](QtCanvas& canvas, int dx, int dy) {
                canvas.frameArc(shifted(box, dx, dy), startAngle, arcAngle);
            },
            penShifts(), penShifts());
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
    painter.setClipRegion(region, Qt::IntersectClip);  // within a clip set before, if any
}

void QtCanvas::clipToBox(const GPixelBox& box) {
    painter.save();
    painter.setClipRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                        Qt::IntersectClip);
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
    if (!fill && lineWidth > 1) {
        fillSpread(polygonSpans(points, reachableBox(), true));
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
