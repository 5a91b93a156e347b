// memory-backend-test: the graphics logic on the back end in memory, without
// Qt: what reaches the window and when, the boxes a flush copies, colours and
// saved states, the painter's overlay and pause.
#include "gwindow.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "errortest.h"
#include "guithread.h"  // hasGuiApplication
#include "memorygraphics.h"

namespace {

using nuvik::GPixelBox;
using nuvik::MemoryGraphicsBackend;

constexpr int kWidth = 120;
constexpr int kHeight = 90;
constexpr int kWhite = 0xFFFFFF;

// The one window of the process, made on the memory back end by the first
// test; each test starts from a white window that shows its buffer.
class MemoryBackend : public CatchableErrors {
  protected:
    void SetUp() override {
        CatchableErrors::SetUp();
        static bool made = false;
        if (!made) {
            nuvik::setGraphicsBackend(&backend);
            window = new GWindow(kWidth, kHeight);  // lives until the process ends
            made = true;
        }
        window->setColor("BLACK");
        window->setLineWidth(1);
        window->clear();
        flushedBoxes();
        backend.copies.clear();
        backend.overlays = 0;
        backend.slept = 0;
    }

    void TearDown() override {
        // The logic ran on the memory back end alone: Qt was never started.
        EXPECT_FALSE(nuvik::hasGuiApplication());
        CatchableErrors::TearDown();
    }

    int bufferPixel(int x, int y) const { return backend.buffer()->pixel(x, y); }
    int windowPixel(int x, int y) const { return backend.window()->pixel(x, y); }
    bool windowMatchesBuffer() const {
        return backend.window()->allPixels() == backend.buffer()->allPixels();
    }

    // The boxes the next flush copies, its work run as the GUI thread would.
    std::vector<GPixelBox> flushedBoxes() {
        backend.runAtOnce = false;
        const std::size_t before = backend.copies.size();
        repaint();
        backend.runGuiWork();
        backend.runAtOnce = true;
        if (backend.copies.size() != before + 1) return {};
        return backend.copies.back();
    }

    static inline MemoryGraphicsBackend& backend = *new MemoryGraphicsBackend;
    static inline GWindow* window = nullptr;
};

TEST_F(MemoryBackend, TheWindowShowsTheBufferOnlyAfterAFlush) {
    ASSERT_TRUE(backend.shown());
    window->setColor("RED");
    window->fillRect(10, 10, 20, 5);
    EXPECT_EQ(bufferPixel(15, 12), 0xFF0000);
    EXPECT_EQ(windowPixel(15, 12), kWhite) << "drawing reached the window before a flush";

    window->repaint();
    EXPECT_EQ(windowPixel(15, 12), 0xFF0000);
    EXPECT_TRUE(windowMatchesBuffer());
}

TEST_F(MemoryBackend, AFlushCopiesTheBoxesOfWhatWasDrawn) {
    struct Case {
        const char* shape;
        void (*draw)(GWindow&);
        GPixelBox box;
    };
    const Case cases[] = {
        {"filled rectangle", [](GWindow& w) { w.fillRect(10, 10, 20, 5); }, {10, 10, 31, 16}},
        {"rounded rectangle", [](GWindow& w) { w.drawRect(2.4, 3.6, 10, 10); }, {2, 4, 13, 15}},
        // A line's box reaches a pixel beyond its ends for the pen's square caps.
        {"line", [](GWindow& w) { w.drawLine(50, 5, 40, 20); }, {39, 4, 52, 22}},
        {"oval", [](GWindow& w) { w.fillOval(20, 30, 10, 6); }, {20, 30, 31, 37}},
        {"arc", [](GWindow& w) { w.drawArc(20, 30, 10, 6, 0, 90); }, {20, 30, 31, 37}},
        {"polygon",
         [](GWindow& w) {
             w.fillPolygon({GPoint(5, 5), GPoint(25, 5), GPoint(15, 20)});
         },
         {5, 5, 25, 20}},
        {"text", [](GWindow& w) { w.drawString("abc", 30, 50); }, {30, 42, 48, 52}},
        {"clipped to the window", [](GWindow& w) { w.fillRect(-5, -5, 10, 10); }, {0, 0, 6, 6}},
        {"wholly outside", [](GWindow& w) { w.fillRect(500, 500, 10, 10); }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        c.draw(*window);
        std::vector<GPixelBox> boxes = flushedBoxes();
        if (c.box == GPixelBox{0, 0, 0, 0}) {
            EXPECT_TRUE(boxes.empty()) << c.shape;
        } else {
            EXPECT_EQ(boxes, std::vector<GPixelBox>{c.box}) << c.shape;
        }
        EXPECT_TRUE(windowMatchesBuffer()) << c.shape;
    }
}

// What assistive technology reads: the strings still visible, in drawing
// order, given to the window at each flush and not before.
TEST_F(MemoryBackend, EachFlushTellsTheWindowWhichDrawnStringsAreStillVisible) {
    window->drawString("Score", 5, 20);
    window->drawString("Lives", 5, 40);
    window->drawString("Lives", 60, 40);
    EXPECT_EQ(backend.windowText, "") << "the text reached the window before a flush";
    window->repaint();
    EXPECT_EQ(backend.windowText, "Score\nLives\nLives");

    window->fillRect(0, 25, 50, 20);  // covers the first "Lives" whole
    window->fillRect(0, 12, 8, 3);    // covers a part of "Score", which stays
    window->drawString("Over", 60, 60);
    window->repaint();
    EXPECT_EQ(backend.windowText, "Score\nLives\nOver");

    window->clear();
    window->repaint();
    EXPECT_EQ(backend.windowText, "");
}

TEST_F(MemoryBackend, RequestsMergeIntoOneFlushUntilItRuns) {
    backend.runAtOnce = false;
    window->fillRect(1, 1, 3, 3);
    window->repaint();
    window->fillRect(60, 40, 3, 3);
    repaint();
    pause(5);
    EXPECT_EQ(backend.queuedGuiWork(), 1u);
    backend.runGuiWork();
    EXPECT_TRUE(windowMatchesBuffer());

    // A request after the flush has started posts a new one.
    window->fillRect(30, 30, 2, 2);
    repaint();
    EXPECT_EQ(backend.queuedGuiWork(), 1u);
}

TEST_F(MemoryBackend, ClearMarksTheWholeWindow) {
    window->fillRect(10, 10, 5, 5);
    flushedBoxes();
    window->clear();
    EXPECT_EQ(flushedBoxes(), std::vector<GPixelBox>{(GPixelBox{0, 0, kWidth, kHeight})});
    EXPECT_EQ(windowPixel(12, 12), kWhite);
}

TEST_F(MemoryBackend, ColoursAndSavedStatesReachThePixels) {
    window->setColor("#3366CC");
    window->fillRect(0, 0, 2, 2);
    EXPECT_EQ(bufferPixel(1, 1), 0x3366CC);

    window->saveGraphicsState();
    window->setColor("GREEN");
    window->setFont("Courier-Bold-20");
    window->fillRect(10, 0, 2, 2);
    EXPECT_EQ(bufferPixel(11, 1), 0x00FF00);
    window->restoreGraphicsState();

    window->fillRect(20, 0, 2, 2);
    EXPECT_EQ(bufferPixel(21, 1), 0x3366CC) << "the restored state draws in the saved colour";
    EXPECT_EQ(window->getColor(), "#3366CC");
    window->drawString("x", 40, 40);
    // The family comes back; the style and size are not part of a saved state.
    EXPECT_EQ(backend.buffer()->font().family, "Geneva");
    EXPECT_TRUE(backend.buffer()->font().bold);
    EXPECT_EQ(window->getFont(), "Default-Bold-20");
}

TEST_F(MemoryBackend, ThePainterDrawsOverTheWindowNotTheBuffer) {
    window->setPainter([](GWindow& view) {
        view.setColor("BLUE");
        view.fillRect(50, 50, 4, 4);
    });
    window->fillRect(0, 0, 3, 3);
    EXPECT_EQ(flushedBoxes(), std::vector<GPixelBox>{(GPixelBox{0, 0, kWidth, kHeight})})
        << "an overlay covers the whole window, so the flush copies it all";
    EXPECT_EQ(backend.overlays, 1);
    EXPECT_EQ(windowPixel(52, 52), 0x0000FF);
    EXPECT_EQ(bufferPixel(52, 52), kWhite);

    // Without the painter, the next flush copies it all again to remove the overlay.
    window->setPainter(nullptr);
    window->fillRect(100, 80, 2, 2);
    EXPECT_EQ(flushedBoxes(), std::vector<GPixelBox>{(GPixelBox{0, 0, kWidth, kHeight})});
    EXPECT_TRUE(windowMatchesBuffer());
}

TEST_F(MemoryBackend, PauseFlushesThenSleepsAndRefusesANegativeTime) {
    window->fillRect(5, 5, 5, 5);
    pause(40);
    EXPECT_EQ(backend.slept, 40);
    EXPECT_TRUE(windowMatchesBuffer());
    EXPECT_EQ(errorMessageOf([] { pause(-1); }), "Cannot call pause() with a negative value");
}

// Seeded random drawing with pens of several widths and flushes in between:
// after every flush the window equals the buffer, so no box a flush copies
// falls short of what was drawn.
TEST_F(MemoryBackend, RandomDrawingLeavesTheWindowEqualToTheBufferAtEveryFlush) {
    const char* const colours[] = {"RED", "BLUE", "BLACK", "#123456", "WHITE"};
    for (unsigned seed = 1; seed <= 20; seed++) {
        std::mt19937 random(seed);
        auto coordinate = [&](int limit) {
            return std::uniform_real_distribution<double>(-20, limit + 20)(random);
        };
        auto size = [&] { return std::uniform_real_distribution<double>(0, 60)(random); };
        for (int step = 0; step < 60; step++) {
            window->setColor(colours[random() % 5]);
            window->setLineWidth(1 + static_cast<int>(random() % 4));
            double x = coordinate(kWidth);
            double y = coordinate(kHeight);
            switch (random() % 8) {
                case 0:
                    window->fillRect(x, y, size(), size());
                    break;
                case 1:
                    window->drawRect(x, y, size(), size());
                    break;
                case 2:
                    window->drawLine(x, y, coordinate(kWidth), coordinate(kHeight));
                    break;
                case 3:
                    window->fillOval(x, y, size(), size());
                    break;
                case 4:
                    window->fillArc(x, y, size(), size(), size() * 6, size() * 6 - 180);
                    break;
                case 5:
                    window->drawPolygon({GPoint(x, y), GPoint(coordinate(kWidth), y),
                                         GPoint(x, coordinate(kHeight))});
                    break;
                case 6:
                    window->drawString(std::string(random() % 6, 'w'), x, y);
                    break;
                default:
                    flushedBoxes();
                    ASSERT_TRUE(windowMatchesBuffer()) << "seed " << seed << ", step " << step;
            }
        }
    }
}

// A picture's pixels live in portable code: any back end that makes images of
// pixels and copies them back serves it, Qt or not.
TEST_F(MemoryBackend, PicturesWorkOnABackEndWithoutQt) {
    window->setColor("navy");
    window->fillRect(5, 6, 2, 1);
    GPicture shot(*window);
    EXPECT_EQ(shot.getWidth(), kWidth);
    EXPECT_EQ(shot.getPixel(7, 7), 0x000080);
    EXPECT_EQ(shot.getPixel(8, 7), kWhite);
    shot.setPixel(0, 0, 0x123456);
    Grid<int> pixels = shot.getPixels();
    EXPECT_EQ(pixels[0][0], 0x123456);
    EXPECT_EQ(pixels[7][7], 0x000080);
    window->clear();
    window->drawPicture(GPicture(4, 3, "red"), 20, 30);
    EXPECT_NE(bufferPixel(21, 31), kWhite) << "drawn through the back end's canvas";
}

}  // namespace
