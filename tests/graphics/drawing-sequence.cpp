// drawing-sequence: random calls of every drawing operation, with sizes that are
// fractional, negative, huge and flat, arcs of every sweep up to two turns, text
// with tabs, combining marks, emoji and right-to-left scripts, images at their
// size and scaled, colours, line widths, clears, saved states and a painter.
#include "drawing-sequence.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

#include "gwindow.h"

namespace drawingsequence {

namespace {

// writeImageFiles() writes these by index and Maker::image() picks from the whole array, so a name
// added here needs a file written there too.
const char* const kImages[] = {"seq-small.png", "seq-wide.png"};
const char* const kPicture = "seq-picture.png";

// Entries here, in kTexts and in kColours are picked by index, so adding, removing or reordering
// them changes what a given seed draws.
const char* const kFonts[] = {"Monospaced-Bold-30",  "Courier-Bold-24",
                              "Serif-Italic-22",     "SansSerif-BoldItalic-17",
                              "Times-Italic-40",     "Dialog-9",
                              "Default-10",          "Courier-Plain-1",
                              "Serif-BoldItalic-90", "Monospaced-Italic-13"};

// The literal with the separators is split because a hex escape takes in every hex digit after it:
// a "b" right behind "\xa8" would become part of the escape.
const char* const kTexts[] = {
    "A\tB",
    "Hi there",
    "fly Wq",
    "\tx\t\ty",
    "e\xcc\x81\xcc\x81\xcc\x81 acute",          // combining marks stacked on one letter
    "\xcc\x81\xcc\x81 mark first",              // combining marks with nothing to sit on
    "smile \xf0\x9f\x98\x80 and \xe2\x9c\x88",  // emoji, from whatever font has them
    "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d abc",     // Hebrew, then Latin
    "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",         // Arabic, joined
    "x\ny\r\nz",
    "tab at the end\t",
    "\xc3\x85\xc3\x89\xc3\x8e \xef\xac\x81 jJ|_",  // accents above capitals, a ligature
    "a\xe2\x80\xa8"
    "b\xe2\x80\xa9"
    "c",                                     // line and paragraph separators
    "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97",  // CJK
    "bad \xff\xfe bytes \xc3",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "",
};

const char* const kColours[] = {"black",  "red", "blue",       "#2222aa", "green",
                                "orange", "",    "Light Gray", "#000FFF", "magenta"};

// 17 significant digits are enough to get the same double back, so a printed call can be repeated
// exactly: 0.1 is written as 0.10000000000000001, 100 as 100. The longest result, 24 characters,
// fits the buffer.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The text as a C string literal would write it.
std::string literal(const std::string& text) {
    std::string out = "\"";
    // The bytes are taken as unsigned so that those of UTF-8 letters print as two hex digits. A
    // signed 0xcc would be widened to a negative int and print as ffffffcc.
    for (unsigned char c : text) {
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// An argument may itself hold several values: shape() passes its four box numbers as one string
// with the commas already in it.
std::string call(const std::string& name, std::initializer_list<std::string> args) {
    std::string text = name + "(";
    bool first = true;
    for (const std::string& arg : args) {
        if (!first) text += ", ";
        text += arg;
        first = false;
    }
    return text + ")";
}

// The kind Draw tells the replaying code to run the step and go on, with no wait and no
// comparison.
Step draw(std::string text, std::function<void(GWindow&)> run) {
    return {Step::Draw, std::move(text), std::move(run)};
}

// After a step of kind Flush the replaying code waits until flushCount() has grown, so its action
// must really cause a flush.
Step flush() {
    return {Step::Flush, "repaint()", [](GWindow& w) { w.repaint(); }};
}

Step painterOff() {
    return {Step::PainterOff, "setPainter(nullptr)", [](GWindow& w) { w.setPainter(nullptr); }};
}

// QImage::save() does not create folders, so the path's folder is made first. Paths are relative:
// the files land under the working directory of the moment.
void saveImage(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "PNG");
}

// Every pixel a colour of its own, so a shifted or stretched copy shows.
QImage patchwork(int width, int height) {
    // 37 and 59 are odd, so their multiples modulo 256 repeat only after 256 steps. Up to that
    // size each column has its own red and each row its own green; pixel (1, 0) is (37, 0, 17).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            image.setPixel(x, y, qRgb((37 * x) % 256, (59 * y) % 256, (17 * (x + y)) % 256));
    }
    return image;
}

// Makes steps from a seeded generator without running them. Since the steps run later but in the
// order made, the members can follow the state the window will have by then. Each step's action
// captures its values by copy, so it outlives the Maker. An extra or missing call to the generator
// changes the rest of the seed's sequence.
class Maker {
  public:
    explicit Maker(unsigned seed) : random(seed) {}

    Step next();

  private:
    // Gives 0 to n - 1, both included; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    // The exponent is what is drawn evenly, so sizes near 1000 come as often as those near 100
    // million. The magnitude stays below 2147483647, the largest 32-bit int.
    double huge() {
        double magnitude = std::pow(10.0, between(3, 9));
        return pick(2) == 0 ? magnitude : -magnitude;
    }
    double coordinate(int extent);
    double size(int extent);
    double sweep();
    Step shape();
    Step polygon();
    Step text();
    Step image();
    Step state();

    std::mt19937 random;
    // Saves in this sequence that no restore has matched yet; state() makes a restore only while
    // it is above zero.
    int savedStates = 0;
    // Starts false because freshStart() takes the painter off before the first random step.
    bool painterOn = false;
};

// One in ten is huge and one in ten a whole number from -20 to extent + 19. The rest are
// fractional and reach 40 beyond either edge, so shapes are often cut by the window's border.
double Maker::coordinate(int extent) {
    switch (pick(10)) {
        case 0:
            return huge();
        case 1:
            return pick(extent + 40) - 20;
        default:
            return between(-40, extent + 40);
    }
}

// One in ten each is flat, negative, huge with either sign, or under 2; the other six in ten lie
// between zero and the window's extent.
double Maker::size(int extent) {
    switch (pick(10)) {
        case 0:
            return pick(4);  // flat: 0 to 3 pixels
        case 1:
            return between(-60, 0);
        case 2:
            return huge();
        case 3:
            return between(0, 2);
        default:
            return between(0, extent);
    }
}

// pick(17) - 8 runs from -8 to 8, giving multiples of 90 from -720 to 720. A quarter of the sweeps
// are whole degrees in the same range, and half are fractional.
double Maker::sweep() {
    switch (pick(4)) {
        case 0:
            return (pick(17) - 8) * 90;  // whole quarters up to two turns either way
        case 1:
            return pick(1441) - 720;
        default:
            return between(-720, 720);
    }
}

Step Maker::shape() {
    // Separate declarations fix the order in which the generator is asked. All four values are
    // drawn before the kind is chosen, so a line uses up a width and height that it ignores.
    double x = coordinate(kWidth);
    double y = coordinate(kHeight);
    double w = size(kWidth);
    double h = size(kHeight);
    std::string box = number(x) + ", " + number(y) + ", " + number(w) + ", " + number(h);
    switch (pick(7)) {
        case 0: {
            double x1 = coordinate(kWidth);
            double y1 = coordinate(kHeight);
            return draw(call("drawLine", {number(x), number(y), number(x1), number(y1)}),
                        [=](GWindow& win) { win.drawLine(x, y, x1, y1); });
        }
        case 1:
            return draw(call("drawRect", {box}), [=](GWindow& win) { win.drawRect(x, y, w, h); });
        case 2:
            return draw(call("fillRect", {box}), [=](GWindow& win) { win.fillRect(x, y, w, h); });
        case 3:
            return draw(call("drawOval", {box}), [=](GWindow& win) { win.drawOval(x, y, w, h); });
        case 4:
            return draw(call("fillOval", {box}), [=](GWindow& win) { win.fillOval(x, y, w, h); });
        default: {
            // One start in three is a multiple of 45 from 0 to 315, where arc ends fall on axes
            // and diagonals.
            double start = pick(3) == 0 ? pick(8) * 45 : between(-720, 720);
            double turn = sweep();
            bool fill = pick(2) == 0;
            std::string text =
                call(fill ? "fillArc" : "drawArc", {box, number(start), number(turn)});
            return draw(text, [=](GWindow& win) {
                if (fill) {
                    win.fillArc(x, y, w, h, start, turn);
                } else {
                    win.drawArc(x, y, w, h, start, turn);
                }
            });
        }
    }
}

Step Maker::polygon() {
    Vector<GPoint> points;
    std::string list = "{";
    // Zero to six points, so empty polygons, single points and two-point polygons occur as well.
    int n = pick(7);
    for (int i = 0; i < n; i++) {
        GPoint pt(pick(12) == 0 ? huge() : between(-50, kWidth + 50),
                  pick(12) == 0 ? huge() : between(-50, kHeight + 50));
        points.add(pt);
        // The first point opens its own brace inside the list's, giving "{{1, 2}, {3, 4}}" for two
        // points and "{}" for none.
        list += (i > 0 ? ", {" : "{") + number(pt.getX()) + ", " + number(pt.getY()) + "}";
    }
    list += "}";
    double dx = between(-20, 20);
    double dy = between(-20, 20);
    bool fill = pick(2) == 0;
    return draw(call(fill ? "fillPolygon" : "drawPolygon", {list, number(dx), number(dy)}),
                [=](GWindow& win) {
                    if (fill) {
                        win.fillPolygon(points, dx, dy);
                    } else {
                        win.drawPolygon(points, dx, dy);
                    }
                });
}

Step Maker::text() {
    std::string words = kTexts[pick(std::size(kTexts))];
    switch (pick(6)) {
        case 0: {
            std::string font = kFonts[pick(std::size(kFonts))];
            return draw(call("setFont", {literal(font)}), [=](GWindow& w) { w.setFont(font); });
        }
        case 1:
            // The width is thrown away: the call is mixed in so that a side effect of measuring on
            // the drawing after it would show as differing pixels.
            return draw(call("getStringWidth", {literal(words)}),
                        [=](GWindow& w) { w.getStringWidth(words); });
        default: {
            double x = pick(8) == 0 ? huge() : between(-60, kWidth);
            double y = pick(8) == 0 ? huge() : between(-10, kHeight + 40);
            return draw(call("drawString", {literal(words), number(x), number(y)}),
                        [=](GWindow& w) { w.drawString(words, x, y); });
        }
    }
}

Step Maker::image() {
    std::string name = kImages[pick(std::size(kImages))];
    double x = coordinate(kWidth);
    double y = coordinate(kHeight);
    switch (pick(4)) {
        case 0:
            return draw(call("drawImage", {literal(name), number(x), number(y)}),
                        [=](GWindow& w) { w.drawImage(name, x, y); });
        case 1:
            return draw(call("drawNamedPicture", {"1", literal(kPicture)}),
                        [](GWindow&) { drawNamedPicture(1, kPicture); });
        default: {
            // size() can give negative, flat or huge values, so scaled images are asked for in
            // those sizes too.
            double w = size(kWidth);
            double h = size(kHeight);
            return draw(
                call("drawImage", {literal(name), number(x), number(y), number(w), number(h)}),
                [=](GWindow& win) { win.drawImage(name, x, y, w, h); });
        }
    }
}

Step Maker::state() {
    switch (pick(10)) {
        case 0: {
            std::string colour = kColours[pick(std::size(kColours))];
            return draw(call("setColor", {literal(colour)}),
                        [=](GWindow& w) { w.setColor(colour); });
        }
        case 1:
            savedStates++;
            return draw("saveGraphicsState()", [](GWindow& w) { w.saveGraphicsState(); });
        case 2:
            // With nothing saved, a flush takes the place of the restore, so a restore never comes
            // before its save.
            if (savedStates == 0) return flush();
            savedStates--;
            return draw("restoreGraphicsState()", [](GWindow& w) { w.restoreGraphicsState(); });
        case 3:
            return draw("clear()", [](GWindow& w) { w.clear(); });
        case 4:
            return draw("eraseWindow()", [](GWindow&) { eraseWindow(); });
        case 5: {
            int style = pick(4);
            return draw(call("setStyle", {number(style)}), [=](GWindow&) { setStyle(style); });
        }
        case 6: {
            // From -5 to 54, so zero and negative point sizes are tried as well.
            int points = pick(60) - 5;
            return draw(call("setPointSize", {number(points)}),
                        [=](GWindow&) { setPointSize(points); });
        }
        case 7:
            // The flag flips when the step is made, not when it runs. The kinds PainterOn and
            // PainterOff pass the change on to the replaying code, which gives it to
            // expectedWindow().
            painterOn = !painterOn;
            if (!painterOn) return painterOff();
            return {Step::PainterOn, "setPainter(overlay)",
                    [](GWindow& w) { w.setPainter(overlay); }};
        case 8: {
            // A third of the widths are 1, the others 2 to 6.
            int width = pick(3) == 0 ? 1 : 2 + pick(5);
            return draw(call("setLineWidth", {number(width)}),
                        [=](GWindow& w) { w.setLineWidth(width); });
        }
        default:
            // A second way to flush besides repaint(); it has the same kind, so the result is
            // compared in the same way.
            return {Step::Flush, "pause(0)", [](GWindow&) { pause(0); }};
    }
}

// Out of twenty: four flushes, two polygons, four texts, one image, three state changes and six
// shapes. Frequent flushes keep the list of calls short when one of them shows a difference.
Step Maker::next() {
    switch (pick(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return flush();
        case 4:
        case 5:
            return polygon();
        case 6:
        case 7:
        case 8:
        case 9:
            return text();
        case 10:
            return image();
        case 11:
        case 12:
        case 13:
            return state();
        default:
            return shape();
    }
}

// Each sequence starts alone: plain state, a white window, no painter.
std::vector<Step> freshStart() {
    // The sequences are replayed one after another in the same window, so whatever the previous
    // one left must be undone here. The flush at the end compares this plain state first, before
    // the sequence's own steps.
    return {painterOff(),
            draw("clear()", [](GWindow& w) { w.clear(); }),
            draw("setColor(\"black\")", [](GWindow& w) { w.setColor("black"); }),
            draw("setFont(\"Default-10\")", [](GWindow& w) { w.setFont("Default-10"); }),
            draw("setLineWidth(1)", [](GWindow& w) { w.setLineWidth(1); }),
            flush()};
}

}  // namespace

// Must run before any image step, and in the working directory the steps will run in. The sizes
// differ in width and height, except for the picture, so swapped sides would show.
void writeImageFiles() {
    saveImage(patchwork(7, 5), QStringLiteral("images/") + kImages[0]);
    saveImage(patchwork(60, 9), QStringLiteral("images/") + kImages[1]);
    saveImage(patchwork(12, 12), QStringLiteral("Pictures/") + kPicture);
}

// Saving and restoring the state keeps the green out of the program's own drawing. The square is
// asked for with side - 1 while expectedWindow() fills the full side, so the two agree only if
// fillRect covers one pixel more each way than its size.
void overlay(GWindow& view) {
    view.saveGraphicsState();
    view.setColor("green");
    view.fillRect(kOverlayLeft, kOverlayTop, kOverlaySide - 1, kOverlaySide - 1);
    view.restoreGraphicsState();
}

// The buffer does not hold what the painter draws, so the overlay's square is added here. The
// colour is given in numbers because Qt's own "green" by name is the darker (0, 128, 0).
QImage expectedWindow(const QImage& buffer, bool painterOn) {
    QImage expected = buffer.convertToFormat(QImage::Format_RGB32);
    qreal ratio = buffer.devicePixelRatio();
    // With a ratio of 1 the QPainter below counts in device pixels, so the overlay's place is
    // multiplied by the buffer's ratio: at ratio 2, window position 10 is device pixel 20.
    expected.setDevicePixelRatio(1);
    if (!painterOn) return expected;
    QPainter painter(&expected);
    painter.fillRect(QRectF(kOverlayLeft * ratio, kOverlayTop * ratio, kOverlaySide * ratio,
                            kOverlaySide * ratio),
                     QColor(0, 255, 0));
    return expected;
}

std::vector<std::vector<Step>> fixedCases() {
    // Each case holds two flushes: the one ending freshStart() and the one added here. Without the
    // latter the case's drawing would not be compared.
    auto fixed = [](std::vector<Step> steps) {
        std::vector<Step> all = freshStart();
        all.insert(all.end(), steps.begin(), steps.end());
        all.push_back(flush());
        return all;
    };
    return {
        // A tab moves the text on to its next stop, beyond one font width a byte.
        fixed({draw("setFont(\"Monospaced-Bold-30\")",
                    [](GWindow& w) { w.setFont("Monospaced-Bold-30"); }),
               draw("drawString(\"A\\tB\", 163, 41)",
                    [](GWindow& w) { w.drawString("A\tB", 163, 41); })}),
        // Very flat ovals, which the rasteriser once spilt far past their box.
        fixed(
            {draw("fillOval(100, 100, 200, 3)", [](GWindow& w) { w.fillOval(100, 100, 200, 3); })}),
        fixed(
            {draw("drawOval(100, 100, 200, 3)", [](GWindow& w) { w.drawOval(100, 100, 200, 3); })}),
        // Arcs of more than a turn, which are their whole oval.
        fixed({draw("fillArc(100, 100, 160, 27, 0, 720)",
                    [](GWindow& w) { w.fillArc(100, 100, 160, 27, 0, 720); })}),
        fixed({draw("drawArc(100, 100, 160, 27, 0, -540)",
                    [](GWindow& w) { w.drawArc(100, 100, 160, 27, 0, -540); })}),
    };
}

// `count` covers only the random steps: with 90 the sequence has 97, six from freshStart() and the
// last flush, which gets the final drawings compared.
std::vector<Step> randomSequence(unsigned seed, int count) {
    Maker maker(seed);
    std::vector<Step> steps = freshStart();
    for (int i = 0; i < count; i++)
        steps.push_back(maker.next());
    steps.push_back(flush());
    return steps;
}

// `to` is not included and may lie past the end. The replaying code passes the index after the
// last flush as `from`, so a colour or font set earlier is not in the text.
std::string describe(const std::vector<Step>& steps, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to && i < steps.size(); i++)
        text += "  " + steps[i].text + ";\n";
    return text;
}

}  // namespace drawingsequence
