// gpixelspans: the pixels of ovals, by where each pixel's centre lies, of
// wedges, by the angle of each pixel's centre, and of polygons, by scan lines in
// exact integer arithmetic, row by row.
#include "gpixelspans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>

namespace nuvik {

namespace {

// ---- Wedges ----

// A measure of the angle of direction (u, v), v up, that grows with it: 0 at
// three o'clock, 1, 2 and 3 at the next quarter turns, below 4. Cheaper than
// atan2 and ordered the same; (0, 0) counts as three o'clock.
double turnOf(double u, double v) {
    if (u == 0 && v == 0) return 0;
    if (v >= 0) return u >= 0 ? v / (u + v) : 1 - u / (v - u);
    return u < 0 ? 2 + v / (u + v) : 3 + u / (u - v);
}

// The directions from the box's centre to pixel centres as turns. Each axis is
// scaled by the other's length, so the corners lie at 45 degrees and a box one
// pixel wide still has directions.
class BoxAngles {
  public:
    explicit BoxAngles(const GPixelBox& pixelBox)
        : box(pixelBox),
          width(pixelBox.right - pixelBox.left),
          height(pixelBox.bottom - pixelBox.top) {}

    double of(int x, int y) const {
        double u = static_cast<double>(2 * int64_t{x} + 1 - box.left - box.right) * height;
        return turnOf(u, up(y));
    }

    // About where a ray from the centre crosses row `y`, as a column, from the
    // cotangent of the ray's angle: a guess, which `of` then settles.
    int crossing(int y, double cotangent) const {
        double u = up(y) * cotangent;
        double column = (u / height - 1 + box.left + box.right) / 2;
        return std::abs(column) < 1e9 ? static_cast<int>(std::ceil(column)) : box.left;
    }

  private:
    // The scaled distance of row `y`'s pixel centres above the centre.
    double up(int y) const {
        return static_cast<double>(int64_t{box.top} + box.bottom - 2 * int64_t{y} - 1) * width;
    }

    GPixelBox box;
    double width;
    double height;
};

// A whole number of degrees and its ray's turn, counting full turns: -90
// degrees is turn -1, 450 is turn 5. A ray's turn is worked out the same way
// wherever it is used, so arcs meeting at an angle agree on which of them a
// pixel on the boundary belongs to.
struct Bound {
    explicit Bound(int angle) : degrees(angle) {
        int fullTurns = angle >= 0 ? angle / 360 : -((359 - angle) / 360);
        double radians = (angle - 360 * fullTurns) * (std::numbers::pi / 180);
        turn = 4.0 * fullTurns + turnOf(std::cos(radians), std::sin(radians));
        cotangent = std::cos(radians) / std::sin(radians);  // once, not at every row
    }

    int degrees;
    double turn;
    double cotangent;
};

// The half-open range of anticlockwise angles an arc covers, whichever way it
// turns: from `lower`, below a full turn, to `upper`, which may pass it.
struct AngleRange {
    AngleRange(int startAngle, int arcAngle)
        : lower(lowerEnd(startAngle, arcAngle)),
          upper(lower.degrees + std::abs(arcAngle)),
          upperTurnedBack(upper.degrees - 360) {}

    bool contains(double turn) const {
        return (turn >= lower.turn && turn < upper.turn) || turn < upperTurnedBack.turn;
    }

    static int lowerEnd(int startAngle, int arcAngle) {
        int start = 90 - startAngle;  // back to three o'clock, anticlockwise
        int sweep = -arcAngle;
        return ((start + std::min(sweep, 0)) % 360 + 360) % 360;
    }

    Bound lower;
    Bound upper;
    Bound upperTurnedBack;
};

// The first column after `from`, up to `last`, where `crossed` holds, walking
// from `guess`: `crossed` is false at `from`, true at `last` and changes once.
template <typename Crossed>
int firstCrossed(int from, int last, int guess, Crossed crossed) {
    int x = std::clamp(guess, from + 1, last);
    while (x > from + 1 && crossed(x - 1))
        x--;
    while (!crossed(x))
        x++;
    return x;
}

void appendSpan(std::vector<GPixelSpan>& spans, GPixelSpan span) {
    if (!spans.empty() && spans.back().y == span.y && spans.back().right == span.left) {
        spans.back().right = span.right;
        return;
    }
    spans.push_back(span);
}

// Along a row the angle only grows or only shrinks, so each bound of the range
// is crossed at most once, and only where the row's two ends lie on either side
// of it: the row falls into at most four runs, each wholly inside or outside.
void addWedgeRow(const BoxAngles& angles, const AngleRange& range, int y, int left, int right,
                 std::vector<GPixelSpan>& spans) {
    double first = angles.of(left, y);  // turns, as all angles here
    double last = angles.of(right - 1, y);
    std::array<int, 5> cuts{left, right};  // the row's ends and a cut at each bound crossed
    size_t count = 2;
    for (const Bound& bound : {range.lower, range.upper, range.upperTurnedBack}) {
        bool leftOfIt = first >= bound.turn;
        if ((last >= bound.turn) == leftOfIt) continue;
        auto crossed = [&](int x) { return (angles.of(x, y) >= bound.turn) != leftOfIt; };
        cuts[count++] = firstCrossed(left, right - 1, angles.crossing(y, bound.cotangent), crossed);
    }
    // At most five: in order by insertion (std::sort here trips GCC's bounds warning).
    for (size_t i = 1; i < count; i++) {
        for (size_t j = i; j > 0 && cuts[j - 1] > cuts[j]; j--)
            std::swap(cuts[j - 1], cuts[j]);
    }
    count = static_cast<size_t>(std::unique(cuts.begin(), cuts.begin() + count) - cuts.begin());
    for (size_t i = 0; i + 1 < count; i++) {
        double turn = cuts[i] == left ? first : angles.of(cuts[i], y);
        if (range.contains(turn)) appendSpan(spans, {y, cuts[i], cuts[i + 1]});
    }
}

// ---- Ovals ----

// Columns [first, second] of one row of an oval, ends included; empty when second < first.
using Run = std::pair<int64_t, int64_t>;

// The rows of the ellipse inscribed in a box, mirrored about its middle column,
// so the oval is as symmetric as its box.
class OvalRows {
  public:
    explicit OvalRows(const GPixelBox& ovalBox)
        : box(ovalBox),
          widthPerHeight(static_cast<double>(int64_t{box.right} - box.left) /
                         static_cast<double>(int64_t{box.bottom} - box.top)) {}

    // The run of row `y`, empty outside the box.
    Run of(int64_t y) const {
        if (y < box.top || y >= box.bottom) return {1, 0};
        int64_t width = int64_t{box.right} - box.left;
        int64_t height = int64_t{box.bottom} - box.top;
        int64_t doubledMiddle = int64_t{box.left} + box.right - 1;  // twice the middle column
        if (width <= 2 || height <= 2) return {box.left, box.right - 1};
        // The middle row, or the two that meet at the middle, hold where the
        // ellipse touches the box's sides.
        int64_t fromMiddle = 2 * y + 1 - box.top - box.bottom;  // in half pixels
        if (std::abs(fromMiddle) <= 1) return {box.left, box.right - 1};
        // How far the row's pixel centres inside the ellipse reach from the
        // middle, in half pixels: |fromMiddle| < height, so the root is real.
        double reach = widthPerHeight *
                       std::sqrt(static_cast<double>(height * height - fromMiddle * fromMiddle));
        // Rounded down, as the halving then rounds down too.
        int64_t last = (doubledMiddle + static_cast<int64_t>(reach)) >> 1;
        if (2 * last < doubledMiddle) last = (doubledMiddle + 1) / 2;  // the middle pixels at least
        last = std::min<int64_t>(last, box.right - 1);
        return {doubledMiddle - last, last};
    }

  private:
    GPixelBox box;
    double widthPerHeight;
};

void appendRun(std::vector<GPixelSpan>& spans, int64_t y, Run run, const GPixelBox& clip) {
    int64_t from = std::max<int64_t>(run.first, clip.left);
    int64_t to = std::min<int64_t>(run.second + 1, clip.right);
    if (from < to)
        spans.push_back({static_cast<int>(y), static_cast<int>(from), static_cast<int>(to)});
}

// ---- Polygons ----

// Columns [first, second) of one row: sorted, disjoint and not touching.
using Runs = std::vector<std::pair<int, int>>;

// Rounds num / den up; den is positive.
int64_t ceilDiv(int64_t num, int64_t den) {
    return num >= 0 ? (num + den - 1) / den : -(-num / den);
}

// A crossing of the outline with a row: the row, and the first column at or
// right of the crossing.
using Crossing = std::pair<int, int>;

// Where the outline crosses the rows from `top` to `bottom` - 1, sorted by row,
// then column. An edge holds its upper end's row and not its lower end's, so a
// vertex is crossed once where the outline passes through it and twice or not
// at all where it turns back.
std::vector<Crossing> rowCrossings(const std::vector<GPixelPoint>& points, int top, int bottom) {
    // Counted by row first, so only each row's few crossings need sorting.
    std::vector<int> perRow(static_cast<size_t>(bottom - top) + 1, 0);
    auto eachCrossing = [&](auto take) {
        for (size_t i = 0; i < points.size(); i++) {
            GPixelPoint a = points[i];
            GPixelPoint b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;  // crosses no row
            if (a.y > b.y) std::swap(a, b);
            int64_t dx = int64_t{b.x} - a.x;
            int64_t dy = int64_t{b.y} - a.y;
            for (int y = std::max(a.y, top); y < std::min(b.y, bottom); y++)
                take(y,
                     [&] { return static_cast<int>(a.x + ceilDiv((int64_t{y} - a.y) * dx, dy)); });
        }
    };
    eachCrossing([&](int y, auto) { perRow[static_cast<size_t>(y - top) + 1]++; });
    for (size_t row = 1; row < perRow.size(); row++)
        perRow[row] += perRow[row - 1];
    std::vector<Crossing> crossings(static_cast<size_t>(perRow.back()));
    std::vector<int> next(perRow.begin(), perRow.end() - 1);
    eachCrossing([&](int y, auto column) {
        crossings[static_cast<size_t>(next[static_cast<size_t>(y - top)]++)] = {y, column()};
    });
    for (size_t row = 0; row + 1 < perRow.size(); row++) {
        std::sort(crossings.begin() + perRow[row], crossings.begin() + perRow[row + 1]);
    }
    return crossings;
}

// The columns from `left` to `right` - 1 of row `y` that lie an odd number of
// crossings right, taking that row's crossings from `next` on.
void insideRuns(const std::vector<Crossing>& crossings, size_t& next, int y, int left, int right,
                Runs& runs) {
    runs.clear();
    size_t first = next;
    while (next < crossings.size() && crossings[next].first == y)
        next++;
    for (size_t i = first; i + 1 < next; i += 2) {
        int from = std::max(crossings[i].second, left);
        int to = std::min(crossings[i + 1].second, right);
        if (from >= to) continue;
        if (!runs.empty() && runs.back().second >= from) {
            runs.back().second = to;
        } else {
            runs.emplace_back(from, to);
        }
    }
}

// Each of these fills its last argument, kept by the caller from row to row
// so that a row costs no allocation.
void intersection(const Runs& a, const Runs& b, Runs& both) {
    both.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        int from = std::max(a[i].first, b[j].first);
        int to = std::min(a[i].second, b[j].second);
        if (from < to) both.emplace_back(from, to);
        if (a[i].second < b[j].second) {
            i++;
        } else {
            j++;
        }
    }
}

void difference(const Runs& a, const Runs& b, Runs& rest) {
    rest.clear();
    size_t j = 0;
    for (auto [from, to] : a) {
        while (j < b.size() && b[j].second <= from)
            j++;
        for (size_t k = j; k < b.size() && b[k].first < to; k++) {
            if (b[k].first > from) rest.emplace_back(from, b[k].first);
            from = std::max(from, b[k].second);
        }
        if (from < to) rest.emplace_back(from, to);
    }
}

// The pixels whose left and right neighbours are in the runs too.
void withBothSideNeighbours(const Runs& runs, Runs& inner) {
    inner.clear();
    for (auto [from, to] : runs) {
        if (to - from > 2) inner.emplace_back(from + 1, to - 1);
    }
}

void appendRuns(std::vector<GPixelSpan>& spans, int y, const Runs& runs, const GPixelBox& clip) {
    for (auto [from, to] : runs) {
        from = std::max(from, clip.left);
        to = std::min(to, clip.right);
        if (from < to) spans.push_back({y, from, to});
    }
}

// ---- Lines ----

struct LineEnd {
    double x;
    double y;
};

// Moves the end `from` of the line to `to` onto the box, along the line: its
// x onto a side it lies beyond, then its y onto the top or bottom, each step
// by the line's slope from where the last one left it, as Qt cuts a line
// (the rounding of these steps decides the pixels of lines that come in from
// outside). False when the line misses the box. `steps` tells which steps
// moved it: kCutLeft or kCutRight, then kCutTop or kCutBottom.
constexpr int kCutLeft = 1;
constexpr int kCutRight = 2;
constexpr int kCutTop = 4;
constexpr int kCutBottom = 8;

bool clipEnd(LineEnd from, LineEnd to, double left, double top, double right, double bottom,
             LineEnd* clipped, int* steps) {
    *steps = 0;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    LineEnd at = from;
    if (at.x < left || at.x > right) {
        const double side = at.x < left ? left : right;
        if ((to.x < left && side == left) || (to.x > right && side == right)) return false;
        at = {side, at.y + (side - at.x) * (dy / dx)};
        *steps |= side == left ? kCutLeft : kCutRight;
    }
    if (at.y < top || at.y > bottom) {
        const double side = at.y < top ? top : bottom;
        if ((to.y < top && side == top) || (to.y > bottom && side == bottom)) return false;
        at = {at.x + (side - at.y) * (dx / dy), side};
        *steps |= side == top ? kCutTop : kCutBottom;
    }
    if (at.x < left || at.x > right || at.y < top || at.y > bottom) return false;
    *clipped = at;
    return true;
}

long long floorDivide(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Whether v, a coordinate a cut computed, in 64ths of a pixel lies clear of
// the 26.6 grid: there the truncation cannot go either way.
bool clearOfGrid(double v) {
    const double sixtyFourths = v * 64;
    const double above = sixtyFourths - std::floor(sixtyFourths);
    return above > 1e-6 && above < 1 - 1e-6;
}

// Qt's one-pixel line at ratio 1. The line is first cut to the canvas and a
// pixel around it; the cut ends, in 26.6 fixed point (truncated), give one
// pixel per column of a line wider than high (per row of one higher than
// wide) from the end with the smaller major coordinate, the minor one
// stepping by the slope in 16.16 fixed point, truncated, and starting half a
// step on when it grows.
}  // namespace

std::vector<GPixelSpan> wedgeSpans(const GPixelBox& box, int startAngle, int arcAngle,
                                   const GPixelBox& clip) {
    std::vector<GPixelSpan> spans;
    BoxAngles angles(box);
    AngleRange range(startAngle, arcAngle);
    int left = std::max(box.left, clip.left);
    int right = std::min(box.right, clip.right);
    if (left >= right) return spans;
    for (int y = std::max(box.top, clip.top); y < std::min(box.bottom, clip.bottom); y++)
        addWedgeRow(angles, range, y, left, right, spans);
    return spans;
}

std::vector<GPixelSpan> ovalSpans(const GPixelBox& box, const GPixelBox& clip, bool frame) {
    std::vector<GPixelSpan> spans;
    int64_t first = std::max(box.top, clip.top);
    int64_t end = std::min(box.bottom, clip.bottom);
    if (box.right <= box.left || first >= end) return spans;
    OvalRows rows(box);
    // The runs of the rows looked at and, for a frame, of one more on each side.
    std::vector<Run> runs;
    runs.reserve(static_cast<size_t>(end - first + 2));
    for (int64_t y = first - 1; y <= end; y++)
        runs.push_back(rows.of(y));
    spans.reserve(runs.size() * (frame ? 2 : 1));
    for (int64_t y = first; y < end; y++) {
        const Run& here = runs[static_cast<size_t>(y - first + 1)];
        if (!frame) {
            appendRun(spans, y, here, clip);
            continue;
        }
        // Inside the frame: the pixels whose four neighbours are the oval's too.
        const Run& above = runs[static_cast<size_t>(y - first)];
        const Run& below = runs[static_cast<size_t>(y - first + 2)];
        int64_t innerFirst = std::max({here.first + 1, above.first, below.first});
        int64_t innerLast = std::min({here.second - 1, above.second, below.second});
        if (above.second < above.first || below.second < below.first || innerLast < innerFirst) {
            appendRun(spans, y, here, clip);
            continue;
        }
        appendRun(spans, y, {here.first, innerFirst - 1}, clip);
        appendRun(spans, y, {innerLast + 1, here.second}, clip);
    }
    return spans;
}

std::vector<GPixelSpan> commonSpans(const std::vector<GPixelSpan>& a,
                                    const std::vector<GPixelSpan>& b) {
    std::vector<GPixelSpan> both;
    size_t i = 0;
    size_t j = 0;
    auto before = [](const GPixelSpan& s, const GPixelSpan& t) {
        return s.y < t.y || (s.y == t.y && s.right <= t.right);
    };
    while (i < a.size() && j < b.size()) {
        if (a[i].y == b[j].y) {
            int from = std::max(a[i].left, b[j].left);
            int to = std::min(a[i].right, b[j].right);
            if (from < to) both.push_back({a[i].y, from, to});
        }
        if (before(a[i], b[j])) {
            i++;
        } else {
            j++;
        }
    }
    return both;
}

std::vector<GPixelSpan> polygonSpans(const std::vector<GPixelPoint>& points, const GPixelBox& clip,
                                     bool frame) {
    std::vector<GPixelSpan> spans;
    if (points.empty()) return spans;
    auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(), [](GPixelPoint a, GPixelPoint b) { return a.y < b.y; });
    // The rows the region can reach inside the clip, and one more on each side,
    // where a frame's pixels find their neighbours.
    int first = std::max(clip.top, lowest->y);
    int end = std::min(clip.bottom, highest->y);
    if (first >= end) return spans;
    std::vector<Crossing> crossings = rowCrossings(points, first - 1, end + 1);
    size_t next = 0;
    // Reused from row to row, and kept from call to call on each thread.
    thread_local Runs above, here, below, sides, aboveAndBelow, inner, edge;
    spans.reserve(static_cast<size_t>(end - first) * 2);
    insideRuns(crossings, next, first - 1, clip.left - 1, clip.right + 1, above);
    insideRuns(crossings, next, first, clip.left - 1, clip.right + 1, here);
    for (int y = first; y < end; y++) {
        insideRuns(crossings, next, y + 1, clip.left - 1, clip.right + 1, below);
        if (frame) {
            withBothSideNeighbours(here, sides);
            intersection(above, below, aboveAndBelow);
            intersection(sides, aboveAndBelow, inner);
            difference(here, inner, edge);
            appendRuns(spans, y, edge, clip);
        } else {
            appendRuns(spans, y, here, clip);
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    return spans;
}

std::optional<GCutLine> cutLine(GPixelPoint from, GPixelPoint to, int columns, int rows) {
    const LineEnd start{static_cast<double>(from.x), static_cast<double>(from.y)};
    const LineEnd end{static_cast<double>(to.x), static_cast<double>(to.y)};
    const double left = -1;
    const double top = -1;
    const double right = columns + 1;
    const double bottom = rows + 1;
    LineEnd a{};
    LineEnd b{};
    int fromSteps = 0;
    int toSteps = 0;
    if (!clipEnd(start, end, left, top, right, bottom, &a, &fromSteps) ||
        !clipEnd(end, start, left, top, right, bottom, &b, &toSteps)) {
        return std::nullopt;
    }
    // A moved end's coordinate along the side it was moved onto is the side's, a whole number.
    auto clear = [](const LineEnd& at, int steps) {
        return steps == 0 || clearOfGrid((steps & (kCutTop | kCutBottom)) != 0 ? at.x : at.y);
    };
    auto fixed = [](double v) { return static_cast<long long>(v * 64); };
    GCutLine line;
    line.wide = std::llabs(static_cast<long long>(to.x) - from.x) >=
                std::llabs(static_cast<long long>(to.y) - from.y);
    line.from = {fixed(a.x), fixed(a.y)};
    line.to = {fixed(b.x), fixed(b.y)};
    line.steps = fromSteps | toSteps << 4;
    line.clear = clear(a, fromSteps) && clear(b, toSteps);
    return line;
}

std::vector<GPixelSpan> cutLineSpans(const GCutLine& line, int columns, int rows,
                                     bool keepToCanvas) {
    std::vector<GPixelSpan> spans;
    const bool wide = line.wide;
    long long major0 = wide ? line.from.x : line.from.y;
    long long minor0 = wide ? line.from.y : line.from.x;
    long long major1 = wide ? line.to.x : line.to.y;
    long long minor1 = wide ? line.to.y : line.to.x;
    if (major1 < major0) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    const long long increment =
        major1 == major0 ? 0 : (minor1 - minor0) * 65536 / (major1 - major0);
    const long long halfStep = increment > 0 ? (increment + 1) / 2 : 0;
    const long long extent = wide ? columns : rows;
    long long first = -floorDivide(-major0, 64);
    long long last = floorDivide(major1, 64);
    if (keepToCanvas) {
        first = std::max(first, 0LL);
        last = std::min(last, extent - 1);
    }
    // The minor coordinate moves one way only, so a wide line's pixels in a
    // row are neighbours, joined as they come, and its rows come in order or
    // in reverse; a steep line's come one a row, in order.
    spans.reserve(static_cast<std::size_t>(std::max(0LL, last - first + 1)));
    for (long long major = first; major <= last; major++) {
        const long long minor =
            (minor0 * 1024 + (((major * 64 - major0) * increment) >> 6) + halfStep) >> 16;
        const int across =
            static_cast<int>(keepToCanvas ? std::clamp(minor, -1LL, 1LL << 30) : minor);
        const int along = static_cast<int>(major);
        if (!wide) {
            spans.push_back({along, across, across + 1});
        } else if (!spans.empty() && spans.back().y == across) {
            spans.back().right = along + 1;
        } else {
            spans.push_back({across, along, along + 1});
        }
    }
    if (wide && increment < 0) std::reverse(spans.begin(), spans.end());
    return spans;
}

std::vector<GPixelSpan> lineSpans(GPixelPoint from, GPixelPoint to, int columns, int rows) {
    const std::optional<GCutLine> line = cutLine(from, to, columns, rows);
    if (!line) return {};
    return cutLineSpans(*line, columns, rows, true);
}

}  // namespace nuvik
