// Every pixel drawn reaches the screen: seeded random sequences of every drawing
// operation, and the sequences that once left pixels behind, replayed with the
// window's image and the screen compared with the buffer after each flush.
#include <unistd.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "drawing-sequence.h"
#include "gwindow.h"
#include "pixels.h"

namespace {

using drawingsequence::Step;

constexpr int kSeeds = 60;
constexpr int kStepsPerSeed = 90;

std::string windowBox(const QRect& deviceBox) {
    qreal ratio = buffer().devicePixelRatio();
    return "x " + std::to_string(static_cast<int>(deviceBox.left() / ratio)) + ".." +
           std::to_string(static_cast<int>(deviceBox.right() / ratio)) + ", y " +
           std::to_string(static_cast<int>(deviceBox.top() / ratio)) + ".." +
           std::to_string(static_cast<int>(deviceBox.bottom() / ratio));
}

class DrawingSequenceTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chdir(folder.path().toLocal8Bit().constData()), 0);
        drawingsequence::writeImageFiles();
        window = new GWindow(drawingsequence::kWidth, drawingsequence::kHeight);  // never freed
    }

    // Runs the steps; after each flush, the window's image and the screen must be the buffer.
    // Stops at the first flush that shows something else.
    void replay(const std::vector<Step>& steps, const std::string& name) {
        bool painterOn = false;
        size_t sinceFlush = 0;
        for (size_t i = 0; i < steps.size(); i++) {
            int flushes = nuvik::flushCount();
            steps[i].run(*window);
            if (steps[i].kind == Step::PainterOn) painterOn = true;
            if (steps[i].kind == Step::PainterOff) painterOn = false;
            if (steps[i].kind != Step::Flush) continue;
            std::string failure = checkFlush(flushes + 1, painterOn);
            if (!failure.empty()) {
                ADD_FAILURE() << name << ": " << failure << " after\n"
                              << drawingsequence::describe(steps, sinceFlush, i + 1);
                return;
            }
            sinceFlush = i + 1;
        }
    }

    // Empty when the flush numbered `flushNumber` left the window's image and the
    // screen equal to the expected window; else which differs, and where.
    static std::string checkFlush(int flushNumber, bool painterOn) {
        QImage shown = windowAfterFlushes(flushNumber);
        if (shown.isNull()) return "no flush";
        QImage expected = drawingsequence::expectedWindow(buffer(), painterOn);
        PixelDifference image = differingPixels(shown, expected);
        if (image.pixels != 0) {
            return std::to_string(image.pixels) +
                   " device pixels of the window's image differ at " + windowBox(image.box);
        }
        PixelDifference screen;
        // The widget paints the flushed boxes after the flush; wait for it.
        guitest::waitUntil(
            [&] {
                screen = screenDifference(expected);
                return screen.pixels == 0;
            },
            1000);
        if (screen.pixels != 0) {
            return std::to_string(screen.pixels) + " device pixels of the screen differ at " +
                   windowBox(screen.box);
        }
        return "";
    }

    QTemporaryDir folder;
    GWindow* window = nullptr;
};

TEST_F(DrawingSequenceTest, SequencesThatOnceLeftPixelsBehindShowThemAll) {
    int i = 0;
    for (const std::vector<Step>& steps : drawingsequence::fixedCases())
        replay(steps, "fixed case " + std::to_string(i++));
}

TEST_F(DrawingSequenceTest, RandomSequencesShowEveryPixelAtEveryFlush) {
    for (unsigned seed = 1; seed <= kSeeds; seed++)
        replay(drawingsequence::randomSequence(seed, kStepsPerSeed),
               "seed " + std::to_string(seed));
}

}  // namespace
