// consoletextview-test: the console view over real pipes on the offscreen
// platform: colours, committed text, line input and heavy output.
#include "consoletextview-qt.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "consolehandoff.h"
#include "consolelines-qt.h"
#include "consolepriv.h"
#include "consoletextview-inspector.h"
#include "guitest.h"

using namespace nuvik;

namespace {

using guitest::onGuiThread;
using guitest::waitUntil;
using nuvik::consolelines::kLongestShownLine;

// Plays both the program and the user around a live console view. Output and errors are written to
// pipes whose other ends the view reads, while keys, clipboard and mouse events go to the view on
// the GUI thread, and readInput() collects what the view sends back. Because pipe data arrives in
// its own time, a test waits for the expected text before it types or looks at positions. The
// view, the descriptors and programReading are shared through the fixture, and programReading
// decides whether a sent line counts as wanted. The later tests push long lines, large pastes and
// floods of output through the same path.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    // A write may take just part of the bytes, so the loop goes on from where the last one
    // stopped. On a full pipe it blocks until the view has read some.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
}

// The program's side of the three pipes, the view on the GUI thread. The
// program counts as blocked in a read unless a test says otherwise.
class ConsoleView : public testing::Test {
  protected:
    void SetUp() override {
        int in[2], out[2], err[2], records[2];
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(err), 0);
        ASSERT_EQ(pipe(records), 0);
        programIn = in[0];
        programOut = out[1];
        programErr = err[1];
        programRecords = records[1];
        onGuiThread([&] {
            view = ConsoleTextView::createConsoleInWindow(nullptr);
            // The view gets the opposite ends: it writes to the input pipe and reads from the
            // output, error and record pipes. In pipe() results, index 0 is the read end and index
            // 1 the write end.
            view->setInput(in[1], out[0], err[0], records[0]);
            view->setQuitHandler([this] { ++quitRequests; });
            view->window()->show();
            view->setFocus();
        });
    }

    std::string text() {
        std::string result;
        // The result is filled in through a reference and returned right after, so this relies on
        // onGuiThread finishing the call before it returns.
        onGuiThread([&] { result = view->toPlainText().toStdString(); });
        return result;
    }

    void writeOutput(const std::string& bytes) { writeAll(programOut, bytes); }
    void writeError(const std::string& bytes) { writeAll(programErr, bytes); }

    bool waitForText(const std::string& expected) {
        // Compares the whole text, so anything extra on screen makes the wait fail as well as
        // anything missing.
        return waitUntil([&] { return view->toPlainText().toStdString() == expected; });
    }

    void type(const QString& keys) {
        onGuiThread([&] { QTest::keyClicks(view, keys); });
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        onGuiThread([&] { QTest::keyClick(view, key, modifiers); });
    }

    // What the program would read from its standard input within ms.
    std::string readInput(int ms = 2000) {
        std::string got;
        pollfd ready{programIn, POLLIN, 0};
        // The first poll waits the full time given, so a test that expects nothing pays all of it.
        // After the first bytes, 50 ms of silence ends the collection, and lines sent close
        // together come back as one string.
        while (poll(&ready, 1, ms) > 0) {
            char buffer[4096];
            ssize_t n = ::read(programIn, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
            ms = 50;  // the rest of what was sent follows at once
        }
        return got;
    }

    // Foreground colour of the character at position in the view's text.
    QColor colourAt(int position) {
        QColor colour;
        onGuiThread([&] {
            QTextCursor cursor(view->document());
            // A cursor reports the format of the character before it, hence the extra one: for
            // position 4 in "out\nerr\n" the cursor goes to 5, just behind the "e".
            cursor.setPosition(position + 1);
            colour = cursor.charFormat().foreground().color();
        });
        return colour;
    }

    // What Select All and Copy put on the clipboard.
    std::string copiedText() {
        std::string copied;
        onGuiThread([&] {
            view->selectAll();
            view->copy();
            copied = QApplication::clipboard()->text().toStdString();
        });
        return copied;
    }

    int commited() {
        int length = 0;
        // Counts characters from the start of the text up to where the editable input begins.
        onGuiThread([&] { length = ConsoleTextViewInspector::commitedLength(*view); });
        return length;
    }

    QColor colourOfLastLine() {
        QColor colour;
        onGuiThread([&] {
            // After a sent line the last block is the empty one that follows its line end, so the
            // line itself is the block before. Stepping over its first character makes the cursor
            // report that character's format.
            QTextCursor cursor(view->document()->lastBlock().previous());
            cursor.movePosition(QTextCursor::NextCharacter);
            colour = cursor.charFormat().foreground().color();
        });
        return colour;
    }

    ConsoleTextView* view = nullptr;
    int programIn = -1, programOut = -1, programErr = -1, programRecords = -1;
    int quitRequests = 0;
    // While this holds an object the program counts as waiting in a read. A test calls reset() to
    // make it busy and emplace() to make it wait again.
    std::optional<nuvik::ReadWaiting> programReading{std::in_place};
};

TEST_F(ConsoleView, WindowStartsHiddenWithTitleAndSize) {
    onGuiThread([&] {
        // A second console is needed here, as SetUp has already shown the fixture's own.
        ConsoleTextView* fresh = ConsoleTextView::createConsoleInWindow(nullptr);
        EXPECT_FALSE(fresh->window()->isVisible());
        EXPECT_EQ(fresh->window()->windowTitle(), "Console Window");
        EXPECT_EQ(fresh->window()->size(), QSize(750, 300));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(fresh->window()->geometry().top(), screen.top() + 100);
        EXPECT_EQ(fresh->window()->geometry().center().x(), screen.center().x());
    });
}

TEST_F(ConsoleView, OutputBlackErrorRedInputBlue) {
    writeOutput("out\n");
    // Output and errors travel in separate pipes, so the wait fixes their order. That makes the
    // positions below known: "out\n" fills 0 to 3, "err\n" 4 to 7, and the typed text starts at 8.
    ASSERT_TRUE(waitForText("out\n"));
    writeError("err\n");
    ASSERT_TRUE(waitForText("out\nerr\n"));
    type("in");
    ASSERT_EQ(text(), "out\nerr\nin");
    EXPECT_EQ(colourAt(0), QColor(Qt::black));
    EXPECT_EQ(colourAt(4), QColor(Qt::red));
    EXPECT_EQ(colourAt(8), QColor(Qt::blue));
}

// The error stream's records show in their places among the output, and
// bytes written straight to the error pipe after what was written before.
TEST_F(ConsoleView, ErrorStreamAndRawErrorsFollowWhatWasWrittenBefore) {
    // The stream closes the descriptor it is given, so it gets a duplicate and the fixture keeps
    // its own.
    FILE* err = openHookedErrorOutput(dup(programRecords), programOut);
    ASSERT_NE(err, nullptr);
    writeOutput("out\n");
    std::fputs("err\n", err);
    writeError("raw\n");
    std::fclose(err);
    // Nothing waited between the three writes, so the view itself has to put text from three pipes
    // in the order it was written.
    ASSERT_TRUE(waitForText("out\nerr\nraw\n")) << text();
    EXPECT_EQ(colourAt(4), QColor(Qt::red));
    EXPECT_EQ(colourAt(8), QColor(Qt::red));
}

TEST_F(ConsoleView, KeysWithAllTextSelectedKeepItsColours) {
    writeOutput("out\n");
    ASSERT_TRUE(waitForText("out\n"));
    writeError("err\n");
    ASSERT_TRUE(waitForText("out\nerr\n"));
    // In Qt, setting the current character format while text is selected recolours the selection.
    // Keys handled in this state must therefore not turn the black and red text blue.
    onGuiThread([&] { view->selectAll(); });
    press(Qt::Key_C, Qt::ControlModifier);
    press(Qt::Key_End, Qt::ControlModifier);
    type("i");
    EXPECT_EQ(text(), "out\nerr\ni");
    EXPECT_EQ(colourAt(0), QColor(Qt::black));
    EXPECT_EQ(colourAt(4), QColor(Qt::red));
    EXPECT_EQ(colourAt(8), QColor(Qt::blue));
}

TEST_F(ConsoleView, ErrorTextIsRedOnScreen) {
    writeError("MMMMMMMMMMMMMMMMMMMM\n");
    ASSERT_TRUE(waitForText("MMMMMMMMMMMMMMMMMMMM\n"));
    int redPixels = 0, otherInk = 0;
    onGuiThread([&] {
        // Looks at painted pixels, because a correct format in the document does not prove that
        // the colour reaches the screen.
        QImage shot = view->viewport()->grab().toImage();
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                QColor c = shot.pixelColor(x, y);
                if (c == Qt::white) continue;
                // Edge pixels are blends of red and white: one covered by half is about (255, 128,
                // 128), fails the limit of 120 and counts as other ink.
                bool reddish = c.red() > 150 && c.green() < 120 && c.blue() < 120;
                reddish ? ++redPixels : ++otherInk;
            }
        }
    });
    EXPECT_GT(redPixels, 50);
    EXPECT_LT(otherInk, redPixels);  // antialiased edges only
}

TEST_F(ConsoleView, TypedLineIsSentOnReturnAndCommitted) {
    writeOutput("Enter a number: ");
    ASSERT_TRUE(waitForText("Enter a number: "));
    type("42");
    EXPECT_EQ(readInput(100), "");  // nothing before Return
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(), "42\n");
    EXPECT_EQ(text(), "Enter a number: 42\n");
    // The prompt has 16 characters and "42" with its line end adds 3, so the boundary now lies
    // behind the sent line.
    EXPECT_EQ(commited(), 19);
    type("7");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(readInput(), "7\n");
}

TEST_F(ConsoleView, LineSentWhileTheProgramIsNotReadingIsDroppedAndGreyed) {
    // The state has to change before Return is pressed, since that is when the view decides
    // whether to send the line or drop it.
    programReading.reset();
    type("early");
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(200), "");
    EXPECT_EQ(text(), "early\n");
    EXPECT_EQ(colourOfLastLine(),
              ConsoleTextViewInspector::droppedFormat(*view).foreground().color());
    // Without this check the comparison above would also pass if dropped lines looked just like
    // sent ones.
    EXPECT_NE(ConsoleTextViewInspector::droppedFormat(*view).foreground().color(),
              QColor(Qt::blue));

    programReading.emplace();
    type("42");
    press(Qt::Key_Return);
    // The new line arrives alone: the dropped one was not saved up for the next read.
    EXPECT_EQ(readInput(), "42\n");
    EXPECT_EQ(colourOfLastLine(), QColor(Qt::blue));
}

// Input already on its way counts as read: a line sent behind it queues.
TEST_F(ConsoleView, LineSentBehindUnreadInputIsKept) {
    type("first");
    press(Qt::Key_Return);
    programReading.reset();  // the program has not yet taken the first line
    type("second");
    press(Qt::Key_Return);
    // The test has not touched programIn until now, so "first" was still in the pipe when "second"
    // was sent.
    EXPECT_EQ(readInput(), "first\nsecond\n");
}

TEST_F(ConsoleView, CtrlDOnAnEmptyLineEndsTheWaitingRead) {
    const std::string endOfInput(1, kEndOfInputByte);
    type("12");
    press(Qt::Key_D, Qt::ControlModifier);  // not an empty line: no end of input
    press(Qt::Key_Return);
    press(Qt::Key_D, Qt::ControlModifier);
    // The end of input travels as one byte behind the line. The first Ctrl+D left no trace,
    // neither in the bytes sent nor in the text shown.
    EXPECT_EQ(readInput(), "12\n" + endOfInput);
    EXPECT_EQ(text(), "12\n");

    programReading.reset();
    press(Qt::Key_D, Qt::ControlModifier);  // nobody reading: nothing
    EXPECT_EQ(readInput(200), "");
    // A read is waiting again, so the silence that follows can come just from the program having
    // finished.
    programReading.emplace();
    onGuiThread([&] { view->studentProgramCompleted(); });
    press(Qt::Key_D, Qt::ControlModifier);  // finished: nothing
    EXPECT_EQ(readInput(200), "");
}

// Alt+N gives the text "n" on X11: with Alt or Ctrl held a key is a command
// and never reaches the input line, however it combines with Shift.
TEST_F(ConsoleView, KeysWithAltOrCtrlHeldAreNeverTyped) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> commands[] = {
        {Qt::Key_N, Qt::AltModifier},
        {Qt::Key_E, Qt::AltModifier},
        {Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_5, Qt::AltModifier},
        {Qt::Key_K, Qt::ControlModifier},
        {Qt::Key_E, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_Space, Qt::ControlModifier},
    };
    // With one character on the line, a command that deletes shows up as well as one that types.
    type("a");
    for (auto [key, modifiers] : commands) {
        press(key, modifiers);
        EXPECT_EQ(text(), "a") << QKeySequence(key | modifiers).toString().toStdString();
    }
    type("b");
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(), "ab\n");
}

TEST_F(ConsoleView, F10OpensTheFirstMenu) {
    press(Qt::Key_F10);  // no menu bar: nothing happens
    EXPECT_EQ(text(), "");
    onGuiThread([&] {
        auto* menus = new QMenuBar;
        QMenu* first = menus->addMenu("First");
        first->addAction("Item");
        menus->addMenu("Second")->addAction("Other");
        ConsoleTextView* console = ConsoleTextView::createConsoleInWindow(menus);
        console->window()->show();
        console->setFocus();
        QTest::keyClick(console, Qt::Key_F10);
        EXPECT_EQ(menus->activeAction(), first->menuAction());
        EXPECT_TRUE(first->isVisible());
        // An open popup holds the keyboard and mouse, so it is closed before its window goes away.
        first->close();
        delete console->window();
    });
}

TEST_F(ConsoleView, ReturnSendsWholeLineWhereverTheCursorIs) {
    type("123");
    // Two steps left put the cursor between "1" and "2", where an ordinary Return would split the
    // line and leave "23" behind.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(), "123\n");
}

TEST_F(ConsoleView, TypedUnicodeIsSentAsUtf8) {
    onGuiThread([&] {
        // Each of these characters is a single UTF-16 unit, so one QChar is a whole character. The
        // events carry key code 0, which leaves the view nothing but their text to go by.
        for (QChar c : QString::fromUtf8("d\u00E9j\u00E0 \u20AC")) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(view, &key);
        }
    });
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(), "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC\n");
}

TEST_F(ConsoleView, BackspaceAtBoundaryLeavesPromptIntact) {
    writeOutput("prompt: ");
    ASSERT_TRUE(waitForText("prompt: "));
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(text(), "prompt: ");
    type("ab");
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    // One press more than there are typed characters, so the last one meets the boundary.
    press(Qt::Key_Backspace);
    EXPECT_EQ(text(), "prompt: ");
    type("xy");
    press(Qt::Key_Backspace, Qt::ControlModifier);  // a word that reaches back into the prompt
    EXPECT_EQ(text(), "prompt: ");
}

TEST_F(ConsoleView, EditsInCommittedTextGoToTheEnd) {
    writeOutput("first line\nsecond: ");
    ASSERT_TRUE(waitForText("first line\nsecond: "));
    onGuiThread([&] {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(3);
        view->setTextCursor(cursor);
    });
    type("zz");
    EXPECT_EQ(text(), "first line\nsecond: zz");

    // A selection over committed text is not replaced, and Delete removes nothing.
    onGuiThread([&] {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(0);
        // The plain setPosition moves both ends of the selection and KeepAnchor moves just one,
        // which selects the five characters of "first".
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
    });
    press(Qt::Key_Delete);
    type("!");
    EXPECT_EQ(text(), "first line\nsecond: zz!");
}

TEST_F(ConsoleView, ClickIntoEarlierTextThenTypeAppends) {
    writeOutput("line one\nline two\n");
    ASSERT_TRUE(waitForText("line one\nline two\n"));
    onGuiThread([&] {
        QRect firstChar = view->cursorRect(QTextCursor(view->document()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          firstChar.center() + QPoint(10, 0));
        // Makes sure the click really moved the cursor into old text; otherwise the typing below
        // would land at the end anyway and prove nothing.
        EXPECT_LT(view->textCursor().position(), 5);
    });
    type("x");
    EXPECT_EQ(text(), "line one\nline two\nx");
}

TEST_F(ConsoleView, MouseSelectsCommittedTextAndTypingStillWorks) {
    writeOutput("select me please\n");
    ASSERT_TRUE(waitForText("select me please\n"));
    onGuiThread([&] {
        QWidget* area = view->viewport();
        QPoint start = view->cursorRect(QTextCursor(view->document())).center();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, start);
        for (int dx = 5; dx <= 60; dx += 5) {
            // A move event has no button of its own, but lists the left one as held, and that
            // makes it a drag.
            QMouseEvent move(QEvent::MouseMove, start + QPoint(dx, 0), area->mapToGlobal(start),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
        EXPECT_TRUE(view->textCursor().hasSelection());
        EXPECT_FALSE(view->isReadOnly());
    });
    type("x");
    EXPECT_EQ(text(), "select me please\nx");
}

TEST_F(ConsoleView, PasteGoesToEndAndCutKeepsCommittedText) {
    writeOutput("keep this\n");
    ASSERT_TRUE(waitForText("keep this\n"));
    onGuiThread([&] {
        QApplication::clipboard()->setText("pasted");
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(2);
        view->setTextCursor(cursor);
        view->pasteFromClipboard();

        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        // On committed text a cut still fills the clipboard, yet removes nothing from the view.
        view->cutToClipboard();
        EXPECT_EQ(QApplication::clipboard()->text(), "keep");
    });
    EXPECT_EQ(text(), "keep this\npasted");
    EXPECT_EQ(colourAt(10), QColor(Qt::blue));
}

TEST_F(ConsoleView, UndoCannotTakeBackShownText) {
    writeOutput("shown\n");
    ASSERT_TRUE(waitForText("shown\n"));
    type("ab");
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    // Two characters were typed and this is the third undo, so at least one finds no typing left
    // and must not reach the output.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "shown\n");
}

TEST_F(ConsoleView, OutputCommitsHalfTypedLine) {
    writeOutput("? ");
    ASSERT_TRUE(waitForText("? "));
    type("ab");
    writeOutput("news\n");
    ASSERT_TRUE(waitForText("? abnews\n"));
    type("cd");
    press(Qt::Key_Return);
    // The "ab" became part of the shown text when the output arrived, so it is not sent with the
    // line typed after it.
    EXPECT_EQ(readInput(), "cd\n");
}

TEST_F(ConsoleView, CharacterSplitAcrossWritesIsJoined) {
    // 0xC3 is the first half of a two-byte UTF-8 character. The view has to hold it back until the
    // second half comes, or a replacement character would spoil the text.
    writeOutput("caf\xC3");
    writeOutput("\xA9\n");
    EXPECT_TRUE(waitForText("caf\u00E9\n"));
}

// The output reads as on a terminal: a carriage return sends the next text to
// the start of the line, over what is there; a backspace one character back,
// never past the line's start. Each piece is written once the last is shown,
// so the moves also hold across reads; a copy gives the text as shown.
TEST_F(ConsoleView, CarriageReturnsAndBackspacesWriteOverTheLine) {
    struct Step {
        std::string written;
        std::string shown;  // the case's text once the step is shown
    };
    const std::vector<Step> cases[] = {
        {{"Working: 10%", "Working: 10%"},
         {"\rWorking: 55%", "Working: 55%"},
         {"\rWorking: 100%\ndone\n", "Working: 100%\ndone\n"}},
        {{"abcdef\rXY\n", "XYcdef\n"}},
        {{"abc\b\bX\n", "aXc\n"}},
        {{"abc\b \b", "ab "}, {"\n", "ab \n"}},
        {{"x\n\b\bY\r\n", "x\nY\n"}},
        {{"50%\r", "50%"}, {"\x1b[2K60%\r\n", "60%\n"}},
    };
    std::string before;
    for (const std::vector<Step>& steps : cases) {
        for (const Step& step : steps) {
            writeOutput(step.written);
            ASSERT_TRUE(waitForText(before + step.shown)) << text();
        }
        before += steps.back().shown;
    }
    EXPECT_EQ(copiedText(), before);
}

// The common colour and bold sequences show as styles over the stream's own
// colour; a reset gives the stream's colour back, on output and errors alike.
TEST_F(ConsoleView, ColourSequencesShowAsStylesOverTheStreamColours) {
    writeOutput("\x1b[31mred\x1b[0m plain \x1b[1;44mbold\x1b[m\n");
    ASSERT_TRUE(waitForText("red plain bold\n")) << text();
    writeError("\x1b[92mgreen\x1b[39m err\n");
    ASSERT_TRUE(waitForText("red plain bold\ngreen err\n")) << text();
    EXPECT_EQ(colourAt(0), QColor(0xCD, 0x00, 0x00));
    EXPECT_EQ(colourAt(4), QColor(Qt::black));
    EXPECT_EQ(colourAt(15), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(colourAt(21), QColor(Qt::red));
    onGuiThread([&] {
        QTextCursor cursor(view->document());
        cursor.setPosition(11);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(cursor.charFormat().background().color(), QColor(0x00, 0x00, 0xEE));
        cursor.setPosition(3);
        EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    });
    EXPECT_EQ(copiedText(), "red plain bold\ngreen err\n");
}

TEST_F(ConsoleView, ReturnQuitsOnlyAfterProgramCompleted) {
    press(Qt::Key_Return);
    EXPECT_EQ(quitRequests, 0);
    EXPECT_EQ(readInput(), "\n");
    onGuiThread([&] { view->studentProgramCompleted(); });
    type("x");
    press(Qt::Key_Return);
    // Once the program has finished, Return asks to quit and the typed "x" goes nowhere.
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(readInput(100), "");
}

TEST_F(ConsoleView, LongLinesWrapWithoutHorizontalScrolling) {
    writeOutput(std::string(2000, 'w') + "\n");
    ASSERT_TRUE(waitUntil([&] { return view->document()->characterCount() > 2000; }));
    onGuiThread([&] {
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        // Wrapping happens in the layout of one block, so it is counted in layout lines and adds
        // no characters to the text.
        EXPECT_GT(view->document()->firstBlock().layout()->lineCount(), 5);
    });
}

TEST_F(ConsoleView, EndlessLineIsShownInFullAcrossShortLines) {
    // Written in small pieces, as progress output would be.
    std::string endless;
    for (int i = 0; i < 20000; ++i)
        endless += static_cast<char>('a' + i % 26);
    for (std::size_t at = 0; at < endless.size(); at += 500)
        writeOutput(endless.substr(at, 500));
    writeOutput("\nnext\n");
    ASSERT_TRUE(waitUntil([&] { return view->toPlainText().endsWith("next\n"); }, 10000));
    QString shown = QString::fromStdString(text());
    QStringList lines = shown.split(u'\n');
    const qsizetype full = 20000 / kLongestShownLine;
    ASSERT_EQ(lines.size(), full + 3);  // the rest of the line, "next", and the empty end
    for (qsizetype i = 0; i < full; ++i)
        EXPECT_EQ(lines.at(i).size(), kLongestShownLine);
    EXPECT_EQ(lines.at(full).size(), 20000 % kLongestShownLine);
    EXPECT_EQ(lines.at(full + 1), "next");
    // The plain text gives display breaks as line ends, so the pieces are joined with nothing
    // between them. Copy leaves those breaks out by itself.
    EXPECT_EQ(lines.mid(0, full + 1).join(""), QString::fromStdString(endless));
    EXPECT_EQ(copiedText(), endless + "\nnext\n");  // the line as the program wrote it
}

// A megabyte pasted as one line is shown in lines of kLongestShownLine, sent
// to the program byte for byte, and copied back whole.
TEST_F(ConsoleView, HugePastedLineIsSentAndCopiedWhole) {
    writeOutput("? ");
    ASSERT_TRUE(waitForText("? "));
    QString line;
    // Seven steps add nine UTF-16 units, which become twelve UTF-8 bytes. Characters and bytes
    // thus drift apart, and surrogate pairs fall at changing distances from the places where lines
    // are cut.
    for (int i = 0; line.size() < 1000000; ++i)
        line += i % 7 == 0 ? QString::fromUtf16(u"\u00E9\U0001F600")
                           : QString(QChar(static_cast<char16_t>(u'a' + i % 26)));
    onGuiThread([&] {
        QApplication::clipboard()->setText(line);
        view->pasteFromClipboard();
        QTest::keyClick(view, Qt::Key_Return);
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            ASSERT_LE(block.length() - 1, kLongestShownLine);
    });
    const std::string sent = line.toStdString() + "\n";
    std::string received;
    // The line is far larger than a pipe, so it comes in parts. The loop ends when all bytes are
    // there or when a whole wait brings nothing.
    while (received.size() < sent.size()) {
        std::string more = readInput();
        if (more.empty()) break;
        received += more;
    }
    // Compared inside EXPECT_TRUE to keep a megabyte of text out of a failure message.
    EXPECT_TRUE(received == sent) << received.size() << " bytes received of " << sent.size();
    writeOutput("got it\n");
    ASSERT_TRUE(waitUntil([&] { return view->toPlainText().endsWith("got it\n"); }));
    EXPECT_TRUE(copiedText() == "? " + sent + "got it\n");
}

// Backspace over a break made for display deletes the character before it,
// Delete the character after it.
TEST_F(ConsoleView, BackspaceAndDeleteTakeACharacterNotADisplayBreak) {
    writeOutput("? ");
    ASSERT_TRUE(waitForText("? "));
    const int fill = static_cast<int>(kLongestShownLine) - 2;  // "? " fills the first line
    onGuiThread([&] {
        QApplication::clipboard()->setText(QString(fill, u'x') + "abc");
        view->pasteFromClipboard();
    });
    // Three presses remove "c", "b" and "a". The fourth crosses the display break and must take an
    // "x", which leaves fill - 1 of them.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(), std::string(fill - 1, 'x') + "\n");
    EXPECT_EQ(text(), "? " + std::string(fill - 1, 'x') + "\n");

    const int lineStart = commited();
    onGuiThread([&] {
        QApplication::clipboard()->setText(QString(kLongestShownLine, u'y') + "zz");
        view->pasteFromClipboard();
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(lineStart + static_cast<int>(kLongestShownLine));  // before the break
        view->setTextCursor(cursor);
    });
    // The cursor stands at the end of a full display line, so the first "z" has to go and the
    // break itself must not use up the key press.
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(), std::string(kLongestShownLine, 'y') + "z\n");
}

// Typing over a selection from the start of a line into a long line's
// second display line leaves a line that starts where the selection did.
TEST_F(ConsoleView, TypingOverASelectionIntoALongLineKeepsItsStart) {
    writeOutput("?\n");
    ASSERT_TRUE(waitForText("?\n"));
    const int length = 2 * static_cast<int>(kLongestShownLine) + 5;
    // Counted in document positions, one of which is the display break. So kLongestShownLine + 9
    // characters are replaced, and of the 2 * kLongestShownLine + 5 pasted ones kLongestShownLine
    // - 4 remain behind the "b".
    const int selected = static_cast<int>(kLongestShownLine) + 10;
    onGuiThread([&] {
        QApplication::clipboard()->setText(QString(length, u'a'));
        view->pasteFromClipboard();
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(2 + selected, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
    });
    type("b");
    press(Qt::Key_Return);
    // The selection held a display break, which is no character of the line.
    const std::string line = "b" + std::string(length - (selected - 1), 'a') + "\n";
    EXPECT_EQ(readInput(), line);
    EXPECT_EQ(copiedText(), "?\n" + line);
    EXPECT_EQ(colourAt(2), QColor(Qt::blue));
}

TEST_F(ConsoleView, SettingsResizeContentKeepingTopEdge) {
    onGuiThread([&] {
        QWidget* frame = view->window();
        const int top = frame->geometry().top();
        view->setConsoleProps(12, 640, 481);
        EXPECT_EQ(frame->size(), QSize(640, 481));
        EXPECT_EQ(frame->geometry().top(), top);
        // The first argument is a height in pixels, not in points.
        EXPECT_EQ(view->font().pixelSize(), 12);
        // QFontInfo describes the font really in use, which can differ from the one asked for.
        EXPECT_TRUE(QFontInfo(view->font()).fixedPitch());
    });
}

TEST_F(ConsoleView, LongTypedInputNeverBlocksTheGuiThread) {
    // More than a pipe holds: the rest waits until the program reads.
    std::string pasted;
    for (int i = 0; i < 4000; ++i)
        pasted += std::string(49, 'k') + "\n";
    // The 4000 lines of 50 bytes make 200,000 bytes, and nobody reads during this call. A blocking
    // write would keep it from returning, and the loop below would not start.
    onGuiThread([&] {
        QApplication::clipboard()->setText(QString::fromStdString(pasted));
        view->pasteFromClipboard();
        QTest::keyClick(view, Qt::Key_Return);
    });
    std::string received;
    // Return adds one line end to the pasted text, so the loop has to go one byte past its size.
    while (received.size() <= pasted.size()) {
        std::string more = readInput();
        if (more.empty()) break;
        received += more;
    }
    EXPECT_EQ(received, pasted + "\n");
}

// 100-byte lines numbered from 0: 20 MB in all.
std::string numberedLine(int i) {
    // Seven digits, 92 letters and the line end make the 100 bytes.
    char number[16];
    std::snprintf(number, sizeof number, "%07d", i);
    return number + std::string(92, 'o') + "\n";
}

// More lines than the view keeps, arriving in one piece after a half-typed
// line: the view ends up as if it had shown every line and dropped the oldest.
TEST_F(ConsoleView, OnePieceOfMoreLinesThanKeptLeavesTheLastOnes) {
    constexpr int kKept = ConsoleTextView::kScrollbackLines;
    writeOutput("prompt: ");
    ASSERT_TRUE(waitForText("prompt: "));
    type("abc");
    std::string lines, kept;
    for (int i = 0; i < kKept + 500; ++i) {
        char line[8];
        std::snprintf(line, sizeof line, "%05d\n", i);
        lines += line;
        // The first 500 numbers must drop out, along with the prompt and "abc" that share a line
        // with 00000. The unfinished "tail" comes on top of the kKept whole lines.
        if (i >= 500) kept += line;
    }
    ASSERT_LT(lines.size(), 65536u);  // one pipe's worth, read at once
    writeOutput(lines + "tail");
    ASSERT_TRUE(waitUntil([&] { return view->toPlainText().endsWith("tail"); }));
    EXPECT_EQ(text(), kept + "tail");
    // Output commits the half-typed text too, so the boundary is at the very end. The text is
    // plain ASCII, so its byte count equals its character count.
    EXPECT_EQ(commited(), static_cast<int>(text().size()));
}

TEST_F(ConsoleView, FloodOfOutputKeepsTheLastLinesWhileGuiKeepsAnswering) {
    constexpr int kLines = 200000;
    constexpr int kKept = ConsoleTextView::kScrollbackLines;
    std::atomic<int> ticksDuringFlood{0};
    std::atomic<bool> flooding{true};
    QTimer* ticker = nullptr;
    onGuiThread([&] {
        ticker = new QTimer;
        QObject::connect(ticker, &QTimer::timeout, [&] {
            // Ticks count just while the writer is still busy, so one is enough to show that the
            // GUI thread handled timers between pieces of output.
            if (flooding) ++ticksDuringFlood;
        });
        ticker->start(20);
    });
    std::thread writer([&] {
        std::string chunk;
        for (int i = 0; i < kLines; ++i) {
            chunk += numberedLine(i);
            // The comma puts both calls under the if. A chunk goes out at 82 lines, or 8200 bytes,
            // the first multiple of 100 past the limit.
            if (chunk.size() >= 8192) writeOutput(chunk), chunk.clear();
        }
        writeOutput(chunk + "prompt: ");
    });
    writer.join();
    flooding = false;
    EXPECT_TRUE(waitUntil([&] { return view->toPlainText().endsWith("prompt: "); }, 120000));
    std::string kept;
    for (int i = kLines - kKept; i < kLines; ++i)
        kept += numberedLine(i);
    EXPECT_EQ(text(), kept + "prompt: ");
    // The timer's handler refers to locals of this test, so it must be gone before they are, and a
    // QTimer is to be deleted on its own thread.
    onGuiThread([&] { delete ticker; });
    EXPECT_GT(ticksDuringFlood.load(), 0);

    // The committed boundary moved with the dropped lines: the prompt stays,
    // and the typed line is sent whole.
    press(Qt::Key_Backspace);
    type("7");
    press(Qt::Key_Return);
    EXPECT_EQ(readInput(), "7\n");
    EXPECT_EQ(text().substr(text().size() - 10), "prompt: 7\n");
    EXPECT_EQ(commited(), static_cast<int>(text().size()));
}

}  // namespace
