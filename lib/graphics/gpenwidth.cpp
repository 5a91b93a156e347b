// gpenwidth: the thick pen's reach and its spreading of an outline's spans:
// along a row each span grows by the range, and down the rows each run of
// rows as long as the range is united from two running unions, so the cost
// does not grow with the width; a line's spans, one run a row, spread a row
// at a time.
#include "gpenwidth.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace nuvik {

namespace {

// Columns [first, second) of one row: sorted, disjoint and not touching.
using Run = std::pair<int, int>;

// Runs of many rows, kept in one array: row k's runs are
// runs[starts[k]] up to runs[starts[k + 1]].
struct RowRuns {
    std::vector<Run> runs;
    std::vector<std::size_t> starts{0};

    std::size_t rows() const { return starts.size() - 1; }
    void endRow() { starts.push_back(runs.size()); }
    void clear() {
        runs.clear();
        starts.assign(1, 0);
    }
};

// Appends [from, to) to runs sorted by their start, joining what it touches.
void appendJoined(std::vector<Run>& runs, std::size_t rowStart, Run run) {
    if (runs.size() > rowStart && runs.back().second >= run.first) {
        runs.back().second = std::max(runs.back().second, run.second);
        return;
    }
    runs.push_back(run);
}

// A row of runs of `rows`, by index, as `rows` may grow while it is read.
struct RowOf {
    const RowRuns* rows = nullptr;
    std::size_t row = 0;

    std::size_t size() const {
        return rows == nullptr ? 0 : rows->starts[row + 1] - rows->starts[row];
    }
    const Run* data() const {
        return rows == nullptr ? nullptr : rows->runs.data() + rows->starts[row];
    }
};

// Appends the union of two rows of runs as one more row of `out`, which
// either may belong to: room is made first, so their runs stay where they are.
void appendUnion(RowRuns& out, RowOf first, RowOf second = {}) {
    const std::size_t needed = out.runs.size() + first.size() + second.size();
    if (needed > out.runs.capacity()) out.runs.reserve(std::max(needed, 2 * out.runs.capacity()));
    const Run* a = first.data();
    const Run* aEnd = a + first.size();
    const Run* b = second.data();
    const Run* bEnd = b + second.size();
    if (a == aEnd || b == bEnd) {  // one row's runs, already sorted and apart
        const Run* from = a == aEnd ? b : a;
        out.runs.insert(out.runs.end(), from, a == aEnd ? bEnd : aEnd);
        out.endRow();
        return;
    }
    auto next = [&] { return (b == bEnd || (a != aEnd && a->first <= b->first)) ? *a++ : *b++; };
    Run current = next();  // grown while the next run touches it
    while (a != aEnd || b != bEnd) {
        const Run run = next();
        if (run.first <= current.second) {
            current.second = std::max(current.second, run.second);
        } else {
            out.runs.push_back(current);
            current = run;
        }
    }
    out.runs.push_back(current);
    out.endRow();
}

// Each row's spans shifted by every column of the range: a span grows by it.
void widenedRows(const std::vector<GPixelSpan>& spans, int top, int bottom, GShiftRange columns,
                 RowRuns& rows) {
    rows.clear();
    rows.runs.reserve(spans.size());
    rows.starts.reserve(static_cast<std::size_t>(bottom - top) + 1);
    std::size_t next = 0;
    for (int y = top; y < bottom; y++) {
        const std::size_t rowStart = rows.runs.size();
        for (; next < spans.size() && spans[next].y == y; next++) {
            appendJoined(rows.runs, rowStart,
                         {spans[next].left + columns.first, spans[next].right + columns.last});
        }
        rows.endRow();
    }
}

// Whether the spans hold one run a row on consecutive rows, each touching or
// overlapping the next, with left ends moving one way only and right ends
// too, as a one-pixel line's do.
bool isChain(const std::vector<GPixelSpan>& spans) {
    int leftTurn = 0;  // the direction the left ends move in, once they move
    int rightTurn = 0;
    for (std::size_t i = 1; i < spans.size(); i++) {
        const GPixelSpan& above = spans[i - 1];
        const GPixelSpan& here = spans[i];
        if (here.y != above.y + 1 || here.left > above.right || above.left > here.right)
            return false;
        const int left = (here.left > above.left) - (here.left < above.left);
        const int right = (here.right > above.right) - (here.right < above.right);
        if (left != 0 && leftTurn != 0 && left != leftTurn) return false;
        if (right != 0 && rightTurn != 0 && right != rightTurn) return false;
        if (left != 0) leftTurn = left;
        if (right != 0) rightTurn = right;
    }
    return true;
}

// A chain's spread: the runs of a window of its rows touch one after the
// other, so they unite into one run, whose ends lie at the window's ends.
std::vector<GPixelSpan> spreadChain(const std::vector<GPixelSpan>& spans, GShiftRange columns,
                                    GShiftRange rows) {
    std::vector<GPixelSpan> spread;
    const int top = spans.front().y;
    const int last = static_cast<int>(spans.size()) - 1;
    spread.reserve(spans.size() + static_cast<std::size_t>(rows.last - rows.first));
    for (int y = top + rows.first; y <= top + last + rows.last; y++) {
        const GPixelSpan& first = spans[static_cast<std::size_t>(std::max(0, y - rows.last - top))];
        const GPixelSpan& end =
            spans[static_cast<std::size_t>(std::min(last, y - rows.first - top))];
        spread.push_back({y, std::min(first.left, end.left) + columns.first,
                          std::max(first.right, end.right) + columns.last});
    }
    return spread;
}

}  // namespace

GPenReach penReach(int width) {
    return {(width - 1) / 2, width / 2};
}

GPixelBox widenedBox(const GPixelBox& box, int width) {
    const GPenReach reach = penReach(width);
    return {box.left - reach.before, box.top - reach.before, box.right + reach.after,
            box.bottom + reach.after};
}

// Output row y unites input rows y - rows.last to y - rows.first, a window of
// `length` rows. The input is cut into blocks of that length; within each,
// `prefix` unites the rows from the block's first and `suffix` those to its
// last, so any window is one suffix and one prefix.
std::vector<GPixelSpan> spreadSpans(const std::vector<GPixelSpan>& spans, GShiftRange columns,
                                    GShiftRange rows) {
    std::vector<GPixelSpan> spread;
    if (spans.empty() || columns.last < columns.first || rows.last < rows.first) return spread;
    if (isChain(spans)) return spreadChain(spans, columns, rows);
    const int top = spans.front().y;
    const int bottom = spans.back().y + 1;
    // Kept from call to call on each thread: a thin outline's rows cost no allocation.
    thread_local RowRuns input, prefix, suffix, window;
    widenedRows(spans, top, bottom, columns, input);
    const std::size_t count = input.rows();
    const std::size_t length = static_cast<std::size_t>(rows.last - rows.first) + 1;
    spread.reserve(input.runs.size() + 2 * length);
    prefix.clear();
    prefix.starts.reserve(count + 1);
    for (std::size_t k = 0; k < count; k++) {
        if (k % length == 0) {
            appendUnion(prefix, {&input, k});
        } else {
            appendUnion(prefix, {&prefix, k - 1}, {&input, k});
        }
    }
    // Built from the last row up, so suffix row count - 1 - k belongs to row k.
    suffix.clear();
    suffix.starts.reserve(count + 1);
    for (std::size_t k = count; k-- > 0;) {
        const bool blockEnd = k % length == length - 1 || k == count - 1;
        if (blockEnd) {
            appendUnion(suffix, {&input, k});
        } else {
            const std::size_t below = count - 1 - (k + 1);
            appendUnion(suffix, {&suffix, below}, {&input, k});
        }
    }
    for (int y = top + rows.first; y < bottom + rows.last; y++) {
        const long first = std::max<long>(0, long{y} - rows.last - top);
        const long last = std::min<long>(static_cast<long>(count) - 1, long{y} - rows.first - top);
        const auto from = static_cast<std::size_t>(first);
        const auto to = static_cast<std::size_t>(last);
        const std::size_t fromSuffix = count - 1 - from;
        if (from / length != to / length) {
            window.clear();
            appendUnion(window, {&suffix, fromSuffix}, {&prefix, to});
            for (const Run& run : window.runs)
                spread.push_back({y, run.first, run.second});
        } else {
            // The window starts its block, or ends at its block's last row or at the input's.
            const RowOf whole =
                from % length == 0 ? RowOf{&prefix, to} : RowOf{&suffix, fromSuffix};
            for (const Run* run = whole.data(); run != whole.data() + whole.size(); run++)
                spread.push_back({y, run->first, run->second});
        }
    }
    return spread;
}

}  // namespace nuvik

namespace nuvik {

namespace {

GPixelPoint shifted(GPixelPoint point, int dx, int dy) {
    return {point.x + dx, point.y + dy};
}

// Spans cut to the canvas, appended to `out`.
void appendInside(const std::vector<GPixelSpan>& spans, int columns, int rows,
                  std::vector<GPixelSpan>& out) {
    for (GPixelSpan span : spans) {
        if (span.y < 0 || span.y >= rows) continue;
        span.left = std::max(span.left, 0);
        span.right = std::min(span.right, columns);
        if (span.left < span.right) out.push_back(span);
    }
}

// The copies of a thick line moved by dx and by each dy from `first` to
// `last`, which the canvas may cut. Where the cuts of the range's first and
// last copies lie clear of the grid, on the same sides, and make the one line
// moved by whole rows, each copy between is that line moved too (its cut
// slides along the same side), so the line's pixels are spread over the
// range at once; else the range is halved, down to single copies. Any copy
// may be left to the back end, which draws it as Qt does.
struct CutCopies {
    GPixelPoint from;
    GPixelPoint to;
    int columns;
    int rows;
    std::vector<GPixelSpan>& spans;
    std::vector<GPixelPoint>& unclear;

    void add(int dx, int first, int last) const {
        const auto cutAt = [&](int dy) {
            return cutLine(shifted(from, dx, dy), shifted(to, dx, dy), columns, rows);
        };
        const std::optional<GCutLine> top = cutAt(first);
        if (first == last) {
            if (!top) return;  // the copy misses the canvas and the pixel around it
            if (top->clear) {
                appendInside(cutLineSpans(*top, columns, rows, true), columns, rows, spans);
            } else {
                unclear.push_back({dx, first});
            }
            return;
        }
        const std::optional<GCutLine> bottom = cutAt(last);
        const long long down = 64LL * (last - first);
        if (top && bottom && top->clear && bottom->clear && top->steps == bottom->steps &&
            bottom->from == GFixedPoint{top->from.x, top->from.y + down} &&
            bottom->to == GFixedPoint{top->to.x, top->to.y + down}) {
            appendInside(
                spreadSpans(cutLineSpans(*top, columns, rows, false), {0, 0}, {0, last - first}),
                columns, rows, spans);
            return;
        }
        if (top && bottom && !top->clear && !bottom->clear) {
            // Likely all on the grid between too (a cut slides along its side
            // by whole pixels): Qt draws them, which is right whatever they are.
            for (int dy = first; dy <= last; dy++)
                unclear.push_back({dx, dy});
            return;
        }
        const int middle = first + (last - first) / 2;
        add(dx, first, middle);
        add(dx, middle + 1, last);
    }
};

}  // namespace

// The copies that stay inside the canvas are the line moved, spread over
// their shifts; those the canvas cuts go by columns of shifts to CutCopies.
std::vector<GPixelSpan> thickLineSpans(GPixelPoint from, GPixelPoint to, int width, int columns,
                                       int rows, std::vector<GPixelPoint>& unclear) {
    std::vector<GPixelSpan> spans;
    const GPenReach reach = penReach(width);
    const GShiftRange pen{-reach.before, reach.after};
    // The shifts along an axis that keep the line from `low` to `high` inside the canvas.
    auto inside = [&](int low, int high, int extent) {
        return GShiftRange{std::max(pen.first, -low), std::min(pen.last, extent - 1 - high)};
    };
    const GShiftRange across = inside(std::min(from.x, to.x), std::max(from.x, to.x), columns);
    const GShiftRange down = inside(std::min(from.y, to.y), std::max(from.y, to.y), rows);
    const bool someInside = across.first <= across.last && down.first <= down.last;
    if (someInside) {
        // From a copy inside the canvas: the line itself need not be.
        spans = spreadSpans(lineSpans(shifted(from, across.first, down.first),
                                      shifted(to, across.first, down.first), columns, rows),
                            {0, across.last - across.first}, {0, down.last - down.first});
    }
    const CutCopies cut{from, to, columns, rows, spans, unclear};
    for (int dx = pen.first; dx <= pen.last; dx++) {
        if (someInside && dx >= across.first && dx <= across.last) {
            if (pen.first < down.first) cut.add(dx, pen.first, down.first - 1);
            if (down.last < pen.last) cut.add(dx, down.last + 1, pen.last);
        } else {
            cut.add(dx, pen.first, pen.last);
        }
    }
    return spans;
}

}  // namespace nuvik
