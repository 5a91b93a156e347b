// bench-graphics: the facade's drawing calls against the same work done with
// one QPainter held open on a QImage, and the time from repaint() to the flush.
//
// Runs like a program: a QApplication on the main thread (offscreen unless
// QT_QPA_PLATFORM says otherwise) and the benchmarks on a second thread.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gwindow.h"
#include "qtbench.h"

namespace {

// Both sides share this size: the window is opened with it, the baseline image is made with it,
// and the scaled baseline multiplies it by the device pixel ratio.
constexpr int kWidth = 504;
constexpr int kHeight = 504;
// A relative name, so it resolves against the current directory, which main sets to the temporary
// one before the file is written or read.
const char* const kImageName = "bench-graphics-image.png";

using Clock = std::chrono::steady_clock;

// Created on the first call and shared by the facade benchmarks, so colour, font, line width and
// painter carry over from one benchmark to the next unless they are set again.
GWindow& window() {
    static GWindow* shared = new GWindow(kWidth, kHeight);  // lives until the process ends
    return *shared;
}

// The baseline: one painter held open on an image of the window's size.
struct Baseline {
    // Declared before the painter so that it is destroyed after it: a QPainter must not outlive
    // the image it is painting on.
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter;
    QColor colour{0x22, 0x22, 0xAA};
    Baseline() {
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Pen and brush have the same colour, so one drawEllipse, drawPie or drawPolygon call both
        // fills the shape and draws its edge.
        painter.setPen(QPen(colour, 1.0));
        painter.setBrush(colour);
        QFont font(QStringLiteral("Liberation Mono"));
        // Bold and 25 pixels high, the weight and size that prepareWindow names in its font
        // string.
        font.setPixelSize(25);
        font.setBold(true);
        painter.setFont(font);
    }
};

Baseline& baseline() {
    static Baseline* shared = new Baseline;
    return *shared;
}

// Spreads the shapes over x from 0 to 399, so that successive calls do not hit the same pixels: 0,
// 37, 74, up to 370 for i = 10, then 407 % 400 = 7. As 37 and 400 share no factor, all 400
// positions come up before one repeats. A shape 32 wide ends at 431 at most, inside the 504 of the
// window.
int step(int i) {
    return (i * 37) % 400;
}

// Sets colour and font again because an earlier benchmark may have left others. The line width is
// not touched here, so a benchmark that changes it has to put it back to 1 itself.
void prepareWindow() {
    window().setColor("#2222aa");
    window().setFont("Courier-Bold-25");
}

// Facade benchmarks.
void GWindow_fillRect(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    // The library starts its clock when this loop begins and stops it when the loop ends, so the
    // preparation above is not in the result.
    for (auto _ : state)
        window().fillRect(step(i++), 50, 32, 32);
}
void GWindow_drawRect(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    for (auto _ : state)
        window().drawRect(step(i++), 50, 32, 32);
}
void GWindow_fillOval(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    for (auto _ : state)
        window().fillOval(step(i++), 50, 32, 32);
}
void GWindow_drawLine(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    for (auto _ : state) {
        // Both ends of the line need the same x, so step is called once per line and its value
        // kept.
        int x = step(i++);
        window().drawLine(x, 50, x + 60, 90);
    }
}
void GWindow_drawString(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    for (auto _ : state)
        window().drawString("X", step(i++), 100);
}
// A text not drawn before at every call, as a counter or a clock draws.
std::string freshText(int i) {
    // The remainder keeps the number to six digits at most, so the text stays between "frame 0"
    // and "frame 999999" and comes round again only after a million calls. Both sides build their
    // text here inside the timed loop.
    return "frame " + std::to_string(i % 1000000);
}
void GWindow_drawFreshString(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    for (auto _ : state) {
        window().drawString(freshText(i), step(i), 100);
        // Raised in a statement of its own because the call above reads i twice, and C++ does not
        // fix the order in which arguments are evaluated.
        i++;
    }
}
void GWindow_getStringWidth(benchmark::State& state) {
    prepareWindow();
    // DoNotOptimize makes the width count as used, so the compiler cannot drop the call being
    // measured.
    for (auto _ : state)
        benchmark::DoNotOptimize(window().getStringWidth("X"));
}
void GWindow_fillArc(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    for (auto _ : state)
        window().fillArc(step(i++), 50, 32, 32, 30, 120);
}
// A wedge whose angles change at every call, as a clock's hand or a pie chart's slices.
int turningStart(int i) {
    // Whole degrees from 0 to 359: i = 51 gives 357 and i = 52 gives 364 % 360 = 4. As 7 and 360
    // share no factor, every start angle comes up once before one repeats.
    return (i * 7) % 360;
}
void GWindow_fillArcTurning(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    for (auto _ : state) {
        window().fillArc(step(i), 50, 32, 32, turningStart(i), 120);
        i++;
    }
}
// The apex is at (x, 50) and both sides fall at 45 degrees, so a larger reach only moves the base
// further down and out. With x = 37 and reach 32 the corners are (37, 50), (5, 82) and (69, 82).
// For an x below the reach the left corner has a negative x, outside the window.
Vector<GPoint> triangle(int x, int reach) {
    Vector<GPoint> corners;
    corners.add(GPoint(x, 50));
    corners.add(GPoint(x - reach, 50 + reach));
    corners.add(GPoint(x + reach, 50 + reach));
    return corners;
}
void GWindow_fillPolygon(benchmark::State& state) {
    prepareWindow();
    int i = 0;
    // Making the corner list is part of the measured time, as making the QPolygon is in the
    // baseline's loop.
    for (auto _ : state)
        window().fillPolygon(triangle(step(i++), 32));
}
// Triangles that cover the window's lower rows from (x, 50) down, their corners
// 1,000 and 50,000 pixels out: the cost must not depend on how far they reach.
void fillTriangles(benchmark::State& state, int reach) {
    // With either reach the base lies below the window's last row, so the same x shows the same
    // pixels and only the hidden part grows. printRatios divides the two times to show what that
    // part costs.
    prepareWindow();
    int i = 0;
    for (auto _ : state)
        window().fillPolygon(triangle(step(i++), reach));
}
void GWindow_fillPolygonReach1000(benchmark::State& state) {
    fillTriangles(state, 1000);
}
void GWindow_fillPolygonReach50000(benchmark::State& state) {
    fillTriangles(state, 50000);
}
void GWindow_drawImage(benchmark::State& state) {
    int i = 0;
    for (auto _ : state)
        window().drawImage(kImageName, step(i++), 200);
}

// The same operations on the baseline painter.
void QPainter_fillRect(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    // The baseline asks for 33 pixels where the facade is given 32, since a facade fill covers one
    // pixel more than its width and height: a fillRect of size 0 paints a single pixel.
    for (auto _ : state)
        b.painter.fillRect(QRect(step(i++), 50, 33, 33), b.colour);
}
void QPainter_drawRect(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state)
        b.painter.drawRect(QRect(step(i++), 50, 32, 32));
}
void QPainter_fillOval(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state)
        b.painter.drawEllipse(QRect(step(i++), 50, 32, 32));
}
void QPainter_fillArc(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    // Qt takes angles in sixteenths of a degree, so 30 and 120 degrees are passed as 480 and 1920.
    for (auto _ : state)
        b.painter.drawPie(QRect(step(i++), 50, 32, 32), 30 * 16, 120 * 16);
}
void QPainter_fillArcTurning(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state) {
        b.painter.drawPie(QRect(step(i), 50, 32, 32), turningStart(i) * 16, 120 * 16);
        i++;
    }
}
void QPainter_fillPolygon(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state) {
        int x = step(i++);
        // The same corners as triangle(x, 32), whose base is at 50 + 32 = 82.
        QPolygon corners{QPoint(x, 50), QPoint(x - 32, 82), QPoint(x + 32, 82)};
        b.painter.drawPolygon(corners, Qt::OddEvenFill);
    }
}
void QPainter_drawLine(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state) {
        int x = step(i++);
        b.painter.drawLine(x, 50, x + 60, 90);
    }
}
void QPainter_drawString(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state)
        b.painter.drawText(QPoint(step(i++), 100), QStringLiteral("X"));
}
void QPainter_drawFreshString(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state) {
        b.painter.drawText(QPoint(step(i), 100), QString::fromStdString(freshText(i)));
        i++;
    }
}
void QPainter_getStringWidth(benchmark::State& state) {
    Baseline& b = baseline();
    // Fetched once before the loop, so that only the measuring of the text is timed.
    QFontMetrics metrics = b.painter.fontMetrics();
    for (auto _ : state)
        benchmark::DoNotOptimize(metrics.horizontalAdvance(QStringLiteral("X")));
}
void QPainter_drawImage(benchmark::State& state) {
    Baseline& b = baseline();
    // Static because the library may call this function several times while it looks for an
    // iteration count; the file is then decoded once per process and never inside the loop.
    // Premultiplied ARGB is a format Qt's raster painter blends without converting it at each
    // draw.
    static const QImage decoded =
        QImage(kImageName).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state)
        b.painter.drawImage(QPoint(step(i++), 200), decoded);
}

// What drawing an image would cost if every call decoded the file again.
void QPainter_decodeAndDrawImage(benchmark::State& state) {
    Baseline& b = baseline();
    int i = 0;
    for (auto _ : state)
        b.painter.drawImage(QPoint(step(i++), 200), QImage(kImageName));
}

// Outlines 4 pixels wide, against Qt's own aliased pen of that width (whose
// pixels differ: its ends and joins are its own).
constexpr int kThickWidth = 4;

void GWindow_drawRectWidth4(benchmark::State& state) {
    prepareWindow();
    window().setLineWidth(kThickWidth);
    // This calls prepareWindow once more, which sets only colour and font, so the width of 4 still
    // holds while the rectangles are drawn.
    GWindow_drawRect(state);
    window().setLineWidth(1);
}
void GWindow_drawOvalWidth4(benchmark::State& state) {
    prepareWindow();
    window().setLineWidth(kThickWidth);
    int i = 0;
    for (auto _ : state)
        window().drawOval(step(i++), 50, 32, 32);
    window().setLineWidth(1);
}
void GWindow_drawLineWidth4(benchmark::State& state) {
    prepareWindow();
    window().setLineWidth(kThickWidth);
    GWindow_drawLine(state);
    window().setLineWidth(1);
}

// Runs `draw` with the baseline painter's pen `kThickWidth` wide.
template <typename Draw>
void withThickPen(benchmark::State& state, Draw draw) {
    Baseline& b = baseline();
    b.painter.setPen(QPen(b.colour, kThickWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Without a brush only the outline is drawn and timed.
    b.painter.setBrush(Qt::NoBrush);
    int i = 0;
    for (auto _ : state)
        draw(b.painter, step(i++));
    // The painter is shared with the fill benchmarks, which rely on the thin pen and the solid
    // brush that Baseline set up, so both are put back.
    b.painter.setPen(QPen(b.colour, 1.0));
    b.painter.setBrush(b.colour);
}
void QPainter_drawRectWidth4(benchmark::State& state) {
    withThickPen(state, [](QPainter& p, int x) { p.drawRect(QRect(x, 50, 32, 32)); });
}
void QPainter_drawOvalWidth4(benchmark::State& state) {
    withThickPen(state, [](QPainter& p, int x) { p.drawEllipse(QRect(x, 50, 32, 32)); });
}
void QPainter_drawLineWidth4(benchmark::State& state) {
    withThickPen(state, [](QPainter& p, int x) { p.drawLine(x, 50, x + 60, 90); });
}

// Names without their side: printPair puts "GWindow_" and "QPainter_" in front, so each has to
// match the registered names exactly or its row is left out.
const char* const kThickPairs[] = {"drawRectWidth4", "drawOvalWidth4", "drawLineWidth4"};

// Thick shapes at widths 4, 20 and 100, at the screen's device pixel ratio
// (QT_SCALE_FACTOR), against Qt's pen of that width on an image of that ratio.
const int kShapeWidths[] = {4, 20, 100};
// Indexed by the shape number that registerBenchmarks counts through. Entries 4 and 5 are drawn as
// shapes 0 and 1, so their order must follow that of "Oval" and "Arc".
const char* const kShapes[] = {"Oval", "Arc", "Polygon", "Line", "FreshOval", "FreshArc"};

// Needs a running QGuiApplication for the ratio, so it is built on the first use in QPainter_thick
// and not as a global.
struct ScaledBaseline {
    QImage image;
    QPainter painter;
    ScaledBaseline() {
        const qreal ratio = qGuiApp->devicePixelRatio();
        // The image holds device pixels while the painter goes on using window coordinates: at a
        // ratio of 1.5 the side of 504 becomes 756 pixels. The ratio is set before the painter
        // begins, so that the painter scales by it.
        image = QImage(qRound(kWidth * ratio), qRound(kHeight * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
    }
};

const QPolygon& pentagon() {
    // Corners relative to a box 120 wide and 110 high; both sides shift them by x and 150 at each
    // draw.
    static const QPolygon corners(
        {QPoint(60, 0), QPoint(120, 45), QPoint(95, 110), QPoint(25, 110), QPoint(0, 45)});
    return corners;
}

// Ovals and arcs `grow` pixels larger than the others: a shape of another
// size at every call is drawn afresh, where one drawn again reuses its pixels.
void drawShape(GWindow& w, int shape, int x, int grow = 0) {
    switch (shape) {
        case 0:
            w.drawOval(x, 150, 120 + grow, 90 + grow);
            break;
        case 1:
            w.drawArc(x, 150, 120 + grow, 120 + grow, 30, 200);
            break;
        // The growth is not used for polygons and lines, which is why only ovals and arcs have a
        // fresh variant.
        case 2: {
            Vector<GPoint> points;
            for (const QPoint& corner : pentagon())
                points.add(GPoint(corner.x() + x, corner.y() + 150));
            w.drawPolygon(points);
            break;
        }
        default:
            w.drawLine(x, 150, x + 60, 190);
    }
}

void drawQtShape(QPainter& p, int shape, int x, int grow = 0) {
    switch (shape) {
        case 0:
            p.drawEllipse(QRect(x, 150, 120 + grow, 90 + grow));
            break;
        case 1:
            // Qt counts angles counter-clockwise from three o'clock, and a negative span runs
            // clockwise. So this arc starts at 60 degrees and turns 200 clockwise, which is a
            // start of 30 when measured clockwise from twelve o'clock.
            p.drawArc(QRect(x, 150, 120 + grow, 120 + grow), 60 * 16, -200 * 16);
            break;
        case 2:
            p.drawPolygon(pentagon().translated(x, 150));
            break;
        default:
            p.drawLine(x, 150, x + 60, 190);
    }
}

// Sizes that come round again only after more shapes than are kept.
int freshGrowth(int i) {
    // Gives 0, 7, 14, 21, 4 and so on: all 24 growths from 0 to 23 come up before one repeats, so
    // an oval is between 120 and 143 wide.
    return (i * 7) % 24;
}

void GWindow_thick(benchmark::State& state, int shape, bool fresh) {
    prepareWindow();
    // range(0) is the width given through Arg at registration: 4, 20 or 100.
    window().setLineWidth(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        drawShape(window(), shape, step(i), fresh ? freshGrowth(i) : 0);
        i++;
    }
    window().setLineWidth(1);
}

void QPainter_thick(benchmark::State& state, int shape, bool fresh) {
    // One image and painter serve every shape and width. The pen is set again at each call, so the
    // width of the previous run does not carry over.
    static ScaledBaseline* b = new ScaledBaseline;
    b->painter.setPen(QPen(QColor(0x22, 0x22, 0xAA), static_cast<qreal>(state.range(0)),
                           Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    int i = 0;
    for (auto _ : state) {
        drawQtShape(b->painter, shape, step(i), fresh ? freshGrowth(i) : 0);
        i++;
    }
}

// From repaint() on the program thread to the painter having run in the flush
// on the GUI thread; the painter stamps the time.
std::atomic<long long> flushedAt{0};

// Both ends of a latency are read from the same steady clock, which never goes back, so their
// difference cannot be negative.
long long nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Runs as the window's painter and draws nothing; storing a value other than 0 is what ends the
// wait in Repaint_toFlush.
void stampFlush(GWindow&) {
    flushedAt = nowNanoseconds();
}

// In milliseconds, one entry per iteration, kept because the library reports a mean while
// printLatencies needs the single samples.
std::vector<double> repaintLatencies;

void Repaint_toFlush(benchmark::State& state) {
    window().setPainter(stampFlush);
    for (auto _ : state) {
        window().fillRect(10, 10, 20, 20);
        // Cleared before repaint() is called. Left as it was, the previous stamp would end the
        // wait at once; cleared afterwards, it could wipe out the stamp of this very flush and the
        // loop would go on waiting.
        flushedAt = 0;
        long long start = nowNanoseconds();
        window().repaint();
        while (flushedAt == 0)
            std::this_thread::yield();
        // The library wants seconds and the list milliseconds: 2,500,000 ns becomes 0.0025 s here
        // and 2.5 in the list.
        double seconds = (flushedAt - start) / 1e9;
        state.SetIterationTime(seconds);
        repaintLatencies.push_back(seconds * 1e3);
    }
    window().setPainter(nullptr);
}

const char* const kPairs[] = {"fillRect",        "drawRect",       "fillOval", "fillArc",
                              "fillArcTurning",  "fillPolygon",    "drawLine", "drawString",
                              "drawFreshString", "getStringWidth", "drawImage"};

void registerBenchmarks() {
    struct Entry {
        const char* name;
        void (*fn)(benchmark::State&);
    };
    // Each baseline follows its facade benchmark, so that the two times of a ratio are taken close
    // together.
    for (Entry e : {Entry{"GWindow_fillRect", GWindow_fillRect},
                    Entry{"QPainter_fillRect", QPainter_fillRect},
                    Entry{"GWindow_drawRect", GWindow_drawRect},
                    Entry{"QPainter_drawRect", QPainter_drawRect},
                    Entry{"GWindow_fillOval", GWindow_fillOval},
                    Entry{"QPainter_fillOval", QPainter_fillOval},
                    Entry{"GWindow_fillArc", GWindow_fillArc},
                    Entry{"QPainter_fillArc", QPainter_fillArc},
                    Entry{"GWindow_fillArcTurning", GWindow_fillArcTurning},
                    Entry{"QPainter_fillArcTurning", QPainter_fillArcTurning},
                    Entry{"GWindow_fillPolygon", GWindow_fillPolygon},
                    Entry{"QPainter_fillPolygon", QPainter_fillPolygon},
                    Entry{"GWindow_fillPolygonReach1000", GWindow_fillPolygonReach1000},
                    Entry{"GWindow_fillPolygonReach50000", GWindow_fillPolygonReach50000},
                    Entry{"GWindow_drawLine", GWindow_drawLine},
                    Entry{"QPainter_drawLine", QPainter_drawLine},
                    Entry{"GWindow_drawString", GWindow_drawString},
                    Entry{"QPainter_drawString", QPainter_drawString},
                    Entry{"GWindow_drawFreshString", GWindow_drawFreshString},
                    Entry{"QPainter_drawFreshString", QPainter_drawFreshString},
                    Entry{"GWindow_getStringWidth", GWindow_getStringWidth},
                    Entry{"QPainter_getStringWidth", QPainter_getStringWidth},
                    Entry{"GWindow_drawImage", GWindow_drawImage},
                    Entry{"QPainter_drawImage", QPainter_drawImage},
                    Entry{"QPainter_decodeAndDrawImage", QPainter_decodeAndDrawImage}}) {
        // Warm-up keeps the first pair from paying for cold caches and clocks.
        benchmark::RegisterBenchmark(e.name, e.fn)->MinWarmUpTime(0.2);
    }
    for (Entry e : {Entry{"GWindow_drawRectWidth4", GWindow_drawRectWidth4},
                    Entry{"QPainter_drawRectWidth4", QPainter_drawRectWidth4},
                    Entry{"GWindow_drawOvalWidth4", GWindow_drawOvalWidth4},
                    Entry{"QPainter_drawOvalWidth4", QPainter_drawOvalWidth4},
                    Entry{"GWindow_drawLineWidth4", GWindow_drawLineWidth4},
                    Entry{"QPainter_drawLineWidth4", QPainter_drawLineWidth4}}) {
        benchmark::RegisterBenchmark(e.name, e.fn)->MinWarmUpTime(0.2);
    }
    for (int shape = 0; shape < 6; shape++) {
        const bool fresh = shape >= 4;  // the oval and arc again, of another size each time
        for (const char* side : {"GWindow_thick", "QPainter_thick"}) {
            const bool ours = side[0] == 'G';
            // With the width the library appends, shape 4 gives names such as
            // "GWindow_thickFreshOval/20", the form in which printRatios looks them up. The lambda
            // copies shape, ours and fresh because it runs after these loops have ended.
            benchmark::RegisterBenchmark((std::string(side) + kShapes[shape]).c_str(),
                                         [shape, ours, fresh](benchmark::State& state) {
                                             if (ours) {
                                                 GWindow_thick(state, shape % 4, fresh);
                                             } else {
                                                 QPainter_thick(state, shape % 4, fresh);
                                             }
                                         })
                ->MinWarmUpTime(0.1)
                ->Arg(kShapeWidths[0])
                ->Arg(kShapeWidths[1])
                ->Arg(kShapeWidths[2]);
        }
    }
    // Manual time makes the library use the values from SetIterationTime instead of its own clock,
    // and the fixed count gives 1000 samples per run.
    benchmark::RegisterBenchmark("Repaint_toFlush", Repaint_toFlush)
        ->UseManualTime()
        ->Iterations(1000)
        ->Unit(benchmark::kMicrosecond);
}

// Keeps every run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The key is the function name, with the argument after a slash if there is one, such
            // as "QPainter_thickArc/100". A later run with the same key replaces the earlier time.
            const std::string& args = run.run_name.args;
            nanoseconds[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
                run.GetAdjustedCPUTime();
        }
        // The base class still prints its usual table; this override only collects the times on
        // the way.
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        std::printf("\nfacade / QPainter (aim: at most 1.5)\n");
        for (const char* op : kPairs)
            printPair(op);
        std::printf("outlines %d pixels wide, facade / QPainter's pen of that width\n",
                    kThickWidth);
        for (const char* op : kThickPairs)
            printPair(op);
        std::printf("thick shapes at ratio %.2f, facade / QPainter's pen of that width\n",
                    qGuiApp->devicePixelRatio());
        for (const char* shape : kShapes) {
            for (int width : kShapeWidths)
                printPair((std::string("thick") + shape + "/" + std::to_string(width)).c_str());
        }
        // Looked up with find, since a filter on the command line may have left either benchmark
        // out; the line is then not printed.
        auto farOut = nanoseconds.find("GWindow_fillPolygonReach50000");
        auto near = nanoseconds.find("GWindow_fillPolygonReach1000");
        if (farOut != nanoseconds.end() && near != nanoseconds.end()) {
            std::printf(
                "  fillPolygon reaching 50,000 against 1,000 pixels out: %5.2f"
                " (aim: at most 1.5)\n",
                farOut->second / near->second);
        }
        auto image = nanoseconds.find("GWindow_drawImage");
        auto decoding = nanoseconds.find("QPainter_decodeAndDrawImage");
        if (image != nanoseconds.end() && decoding != nanoseconds.end()) {
            std::printf("  drawImage against decoding at every draw: %5.2f\n",
                        image->second / decoding->second);
        }
    }

  private:
    void printPair(const char* op) const {
        auto facade = nanoseconds.find(std::string("GWindow_") + op);
        auto base = nanoseconds.find(std::string("QPainter_") + op);
        // A pair is printed only when both sides have run. With 300 ns and 200 ns the last column
        // shows 1.50.
        if (facade == nanoseconds.end() || base == nanoseconds.end()) return;
        std::printf("  %-16s %8.1f ns / %8.1f ns = %5.2f\n", op, facade->second, base->second,
                    facade->second / base->second);
    }

    std::map<std::string, double> nanoseconds;
};

void printLatencies() {
    // Without samples size() - 1 would wrap round and back() would have no element to return, so
    // nothing is printed.
    if (repaintLatencies.empty()) return;
    std::vector<double> sorted = repaintLatencies;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double fraction) {
        // The index is the fraction of the count, cut to a whole number: of 1000 samples, 0.5
        // takes index 500 and 0.99 index 990. The minimum keeps a fraction of 1 on the last
        // sample.
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(fraction * sorted.size()))];
    };
    std::printf(
        "\nrepaint() to flush, %zu samples: p50 %.3f ms, p99 %.3f ms, max %.3f ms"
        " (aim: p99 below 16 ms)\n",
        sorted.size(), at(0.5), at(0.99), sorted.back());
}

// An opaque picture of 32 by 32 pixels, written to the current directory, for the three image
// benchmarks to load by name.
void writeImageFixture() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(255, 128, 0, 255));
    image.save(QString::fromLatin1(kImageName), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    runBesideEventLoop(
        argc, argv,
        [] {
            // Has to come first, because the image is saved under a relative name and later loaded
            // under the same one.
            QDir::setCurrent(QDir::tempPath());
            writeImageFixture();
            registerBenchmarks();
        },
        [] {
            window();  // the window and its first showing, outside the timings
            RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            // Ratios and latencies are read from what the run has collected, so both are printed
            // only after it has returned.
            reporter.printRatios();
            printLatencies();
        });
}
