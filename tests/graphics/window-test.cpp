// The window: creation once per process, the window check, the flush on
// request, pause, title, painter overlay, screen metrics and exitGraphics.
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "gplatform.h"
#include "guithread.h"
#include "shell.h"
#include "pixels.h"
#include "gwindow.h"

using namespace nuvik;

namespace {

using WindowTest = GraphicsTest;

// Needs a process in which no window has been made yet, since a window stays for the life of the
// process.
TEST_F(WindowTest, BeforeAnyWindowChecksFailAndRepaintDoesNothing) {
    EXPECT_EQ(errorMessageOf([] { graphics::Surface::window().getWindowHeight(); }),
              "initGraphics has not been called");
    EXPECT_EQ(errorMessageOf([] { getStyle(); }), "initGraphics has not been called");
    EXPECT_EQ(errorMessageOf([] { pause(10); }), "initGraphics has not been called");
    // Unlike the calls above, repaint without a window raises no error; the flush count at the end
    // shows that it did nothing.
    repaint();
    EXPECT_GT(getScreenResolution(), 0);
    EXPECT_GT(getYResolution(), 0);
    EXPECT_GT(getScreenWidth(), 0);
    EXPECT_GT(getScreenHeight(), 0);
    EXPECT_EQ(graphics::Surface::window().getWindowTitle(), "Graphics Window");
    EXPECT_EQ(nuvik::flushCount(), 0);
}

TEST_F(WindowTest, DefaultWindowIsFiveHundredByThreeHundredAndAlwaysVisible) {
    GWindow window(false);
    EXPECT_EQ(window.getWidth(), 500);
    EXPECT_EQ(window.getHeight(), 300);
    // Hiding has no effect, just as the false given to the constructor has none.
    window.setVisible(false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(currentWindow, &window);
}

TEST_F(WindowTest, LaterWindowsShareTheFirstSizeAndState) {
    GWindow first(400, 200);
    // Asks for 800 by 600 but becomes a second handle on the existing window of 400 by 200.
    GWindow second(800, 600);
    EXPECT_EQ(second.getWidth(), 400);
    EXPECT_EQ(second.getHeight(), 200);
    graphics::createWindow(300, 100);  // keeps the first window
    EXPECT_EQ(second.getWidth(), 400);
    // Set through one handle and read through the other, which shows that the colour belongs to
    // the window and not to the handle.
    first.setColor("#2222aa");
    EXPECT_EQ(second.getColor(), "#2222AA");
    // The handle made last is the current one, even though the colour was just set through the
    // first.
    EXPECT_EQ(currentWindow, &second);
}

TEST_F(WindowTest, SetWindowSizeCountsOnlyBeforeTheWindowExists) {
    setWindowSize(800, 600);
    GWindow window;  // the constructor's own size replaces it
    EXPECT_EQ(window.getWidth(), 500);
    // Comes after the window exists, so the height below must still be 300.
    setWindowSize(100, 100);
    EXPECT_EQ(window.getHeight(), 300);
}

// The message of the error that making a window of that size raises, on the
// standard error stream, and the child's end: creation happens once per process.
[[noreturn]] void reportWindowCreation(double width, double height) {
    std::string message = errorMessageOf([&] { GWindow window(width, height); });
    std::fprintf(stderr, "%s\n", message.c_str());
    // Status 1 is given whether or not creation failed, so the text on the error stream is what
    // the caller must check. _Exit ends the child at once, without running destructors or exit
    // handlers.
    std::_Exit(1);
}

TEST_F(WindowTest, SizesBeyondTheAreaLimitAreRefusedAtOnce) {
    // In this style each child starts the test program afresh instead of carrying on from a fork,
    // which matters in a program with several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        double width, height;
        const char* asked;
    };
    // Both limits are tried from just beyond. 8193 by 4096 is 33558528 pixels, 4096 over the area
    // allowed, though each side is fine; 40000 by 1 has a small area but too long a side. NaN
    // compares false with everything, so a check written as "too small or too large" would let it
    // through.
    for (Case c :
         {Case{32767, 32767, "32767 by 32767"}, Case{8193, 4096, "8193 by 4096"},
          Case{4096, 8193, "4096 by 8193"}, Case{32767, 1025, "32767 by 1025"},
          Case{20000, 20000, "20000 by 20000"}, Case{0, 0, "0 by 0"}, Case{-5, 10, "-5 by 10"},
          Case{40000, 1, "40000 by 1"}, Case{std::nan(""), 100, "NAN by 100"}}) {
        // The expected text is a regular expression, hence the escaped brackets.
        EXPECT_EXIT(reportWindowCreation(c.width, c.height), testing::ExitedWithCode(1),
                    std::string("\ninitGraphics: Can't create window of ") + c.asked +
                        " pixels \\(each side must be from 1 to 32767 pixels, and the area at "
                        "most 33554432 pixels, as 8192 by 4096\\)\n$")
            << c.asked;
    }
    // The refused sizes were tried in child processes, so this is the first window of this one.
    // 8192 by 4096 is exactly 33554432 pixels: the limit itself is allowed.
    GWindow largest(8192, 4096);
    EXPECT_EQ(largest.getWidth(), 8192);
    // Reading the last pixel shows that the buffer really extends over the whole size.
    EXPECT_EQ(windowPixel(buffer(), 8191, 4095), 0xFFFFFF);
}

// A size refused and caught, then a window of a size that can be: its size.
[[noreturn]] void reportWindowAfterARefusedSize() {
    // The error is caught and its message dropped; what matters is that the next window gets 120
    // by 80 and is not taken for a later handle on a window of the refused size.
    errorMessageOf([] { GWindow refused(0, 0); });
    GWindow window(120, 80);
    std::fprintf(stderr, "%gx%g\n", double(window.getWidth()), double(window.getHeight()));
    std::_Exit(0);
}

TEST_F(WindowTest, ARefusedSizeLeavesNoWindowBehind) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(reportWindowAfterARefusedSize(), testing::ExitedWithCode(0), "\n120x80\n$");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST_F(WindowTest, BufferThatCannotBeAllocatedIsReported) {
    // The address space is capped a little above what the process uses, for
    // the window's creation alone: its buffer's 48 MB cannot be had.
    long pages = 0;
    // The first number in statm is the size of the process's address space in pages, so it is
    // multiplied by the page size to get bytes.
    std::ifstream("/proc/self/statm") >> pages;
    rlim_t inUse = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    rlimit uncapped{};
    getrlimit(RLIMIT_AS, &uncapped);
    // 32 << 20 leaves 33554432 bytes to spare, while 4000 by 3000 pixels at four bytes need
    // 48000000. The hard limit stays as it was, so that the soft one can be raised again.
    rlimit capped{inUse + (32 << 20), uncapped.rlim_max};
    setrlimit(RLIMIT_AS, &capped);
    std::string message = errorMessageOf([] { GWindow window(4000, 3000); });
    // Lifted before the check, so that reporting a failure has memory to work with.
    setrlimit(RLIMIT_AS, &uncapped);
    EXPECT_EQ(message, "initGraphics: Can't create buffer for window");
}
#endif

TEST_F(WindowTest, ClosedHandleFailsItsChecksWhileOthersWork) {
    GWindow other(300, 200);
    GWindow window(300, 200);
    // Closes this handle alone; the window goes on working through the other one.
    window.close();
    EXPECT_EQ(errorMessageOf([&] { window.getWidth(); }), "Graphics window has been closed");
    EXPECT_EQ(errorMessageOf([&] { window.getColor(); }), "Graphics window has been closed");
    EXPECT_EQ(other.getWidth(), 300);
    // Neither this repaint on the closed handle nor the pause after it may raise an error.
    window.repaint();
    pause(0);
}

TEST_F(WindowTest, WindowIsShownAtItsPlaceWithItsContentSize) {
    GWindow window(320, 240);
    // The widget is made and shown on the GUI thread, possibly after the constructor has returned,
    // so the test waits for it.
    ASSERT_TRUE(guitest::waitUntil(
        [] { return nuvik::graphicsWidget() != nullptr && nuvik::graphicsWidget()->isVisible(); }));
    // Qt widgets may be used only from the GUI thread, so the checks run there.
    guitest::onGuiThread([] {
        QWidget* widget = nuvik::graphicsWidget();
        EXPECT_EQ(widget->width(), 320);
        EXPECT_EQ(widget->height(), 240);
        EXPECT_EQ(widget->geometry().top(), 60);
        // With tracking on, Qt reports mouse moves even while no button is held down.
        EXPECT_TRUE(widget->hasMouseTracking());
        EXPECT_EQ(widget->focusPolicy(), Qt::StrongFocus);
    });
}

TEST_F(WindowTest, DrawingReachesTheWindowOnlyOnRepaint) {
    GWindow window(100, 80);
    window.setColor("blue");
    window.fillRect(10, 10, 20, 20);
    pause(0);  // shows the blue square
    QImage shown = windowAfterFlushes(1);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(windowPixel(shown, 15, 15), 0x0000FF);

    window.setColor("red");
    window.fillRect(50, 10, 20, 20);
    // Erases both squares in the buffer; the window must go on showing the blue one.
    window.clear();
    // An empty task waits its turn behind those already queued, so a flush wrongly requested by
    // the drawing would have run by now.
    guitest::onGuiThread([] {});  // whatever was queued has run
    QImage unchanged;
    guitest::onGuiThread([&] { unchanged = nuvik::windowSnapshot(); });
    EXPECT_EQ(windowPixel(unchanged, 15, 15), 0x0000FF) << "clear without repaint";
    EXPECT_EQ(nuvik::flushCount(), 1);

    window.repaint();
    shown = windowAfterFlushes(2);
    // The clear made before the repaint has now reached the window.
    EXPECT_EQ(windowPixel(shown, 15, 15), 0xFFFFFF);
}

TEST_F(WindowTest, PauseRejectsNegativeTimesWithoutFlushing) {
    GWindow window(100, 80);
    EXPECT_EQ(errorMessageOf([] { pause(-1); }), "Cannot call pause() with a negative value");
    // Lets any queued flush run first; without this a count of 0 could just mean that the flush
    // was still waiting.
    guitest::onGuiThread([] {});
    EXPECT_EQ(nuvik::flushCount(), 0);
    // A fraction of a millisecond is accepted, and the pause flushes the window.
    pause(0.5);
    EXPECT_FALSE(windowAfterFlushes(1).isNull());
}

TEST_F(WindowTest, RequestsBeforeTheFlushRunsMergeIntoOne) {
    GWindow window(100, 80);
    // Empties the queue of what creating the window left there, before the thread is held.
    guitest::onGuiThread([] {});
    // Hold the GUI thread so that every request arrives before it can flush.
    std::atomic<bool> release{false};
    // The task spins until release is set, so the GUI thread can run nothing else while the 50
    // requests come in.
    nuvik::runOnGuiThread([&] {
        while (!release)
            std::this_thread::yield();
    });
    for (int i = 0; i < 50; i++)
        repaint();
    release = true;
    ASSERT_FALSE(windowAfterFlushes(1).isNull());
    // Gives a surplus flush the chance to run, so that the count below would show it.
    guitest::onGuiThread([] {});
    EXPECT_EQ(nuvik::flushCount(), 1);
}

TEST_F(WindowTest, TitleSetBeforeTheWindowReachesItWhenShown) {
    // No window exists yet, so the title has to be stored and applied when one is made.
    graphics::Surface::window().setWindowTitle("Early");
    GWindow window(100, 80);
    EXPECT_TRUE(guitest::waitUntil([] {
        return nuvik::graphicsWidget() != nullptr &&
               nuvik::graphicsWidget()->windowTitle() == QStringLiteral("Early");
    }));
}

TEST_F(WindowTest, TitleIsKeptAndShownOnTheWindow) {
    GWindow window(100, 80);
    EXPECT_EQ(window.getWindowTitle(), "Graphics Window");
    window.setWindowTitle("First");
    // Two titles follow each other at once; the window must end up with the later one.
    window.setWindowTitle("Zintu");
    EXPECT_EQ(window.getWindowTitle(), "Zintu");
    EXPECT_TRUE(guitest::waitUntil(
        [] { return nuvik::graphicsWidget()->windowTitle() == QStringLiteral("Zintu"); }));
}

TEST_F(WindowTest, TerminatingApplicationEndsTheProgramAtItsNextCheck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GWindow window(100, 80);
    // The flag is set inside the child, so this process is not affected. Status 3 is reached only
    // if pause returns, which tells a missed check apart from the expected end with 0.
    EXPECT_EXIT(
        {
            nuvik::foundation::state().appTerminating = true;
            window.fillRect(0, 0, 5, 5);  // drawing runs no check
            pause(10);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, ExitGraphicsEndsTheApplicationWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The application ends on the GUI thread; the program only has to wait.
    EXPECT_EXIT(
        {
            exitGraphics();
            nuvik::sleepMilliseconds(5000);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "")
        << "without a window";
    // The window is made inside the child's block, so the case above ran without one. If
    // exitGraphics did not end the program within five seconds, the status would be 3.
    EXPECT_EXIT(
        {
            GWindow window(100, 80);
            window.fillRect(0, 0, 5, 5);
            exitGraphics();
            nuvik::sleepMilliseconds(5000);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "")
        << "with one";
}

}  // namespace
