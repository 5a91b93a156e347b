// console-pipes-qt-test: the program thread's standard streams through the console's pipes
// while the GUI thread shows them and sends typed lines back: output and errors arrive in
// the order written, the view keeping the last of them, and a line typed while the
// program reads reaches it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "consoletextview-qt.h"
#include "consolepriv.h"
#include "consoleviewpriv-qt.h"
#include "guitest.h"

using namespace nuvik;

namespace {

// The test's own streams go to the console while it runs; these restore them after.
class SavedStandardStreams {
  public:
    SavedStandardStreams() : out(dup(STDOUT_FILENO)), err(dup(STDERR_FILENO)) {}
    ~SavedStandardStreams() {
        std::cout.flush();
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(out);
        close(err);
    }
    SavedStandardStreams(const SavedStandardStreams&) = delete;
    SavedStandardStreams& operator=(const SavedStandardStreams&) = delete;

  private:
    int out;
    int err;
};

// Qt's own notes would reach the error pipe from the GUI thread, in among the program's
// errors; the shell keeps them out of the console in the same way.
void dropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

std::string consoleText(ConsoleTextView* view) {
    std::string text;
    guitest::onGuiThread([&] { text = view->toPlainText().toStdString(); });
    return text;
}

ConsoleTextView* shownConsole() {
    ConsoleTextView* view = nullptr;
    guitest::onGuiThread([&] {
        view = ConsoleTextView::createConsoleInWindow(nullptr);
        setConsoleView(view);
        view->window()->show();
    });
    return view;
}

TEST(ConsolePipes, StreamsFlowBothWaysBetweenProgramAndConsole) {
    constexpr int kLines = 20000;
    ConsoleTextView* view = shownConsole();
    std::string transcript;
    std::string typedBack;
    {
        SavedStandardStreams saved;
        QtMessageHandler previousHandler = qInstallMessageHandler(dropQtMessages);
        ASSERT_TRUE(connectConsoleToStdio());
        for (int i = 0; i < kLines; i++) {
            std::ostringstream line;
            line << "output line " << i << '\n';
            transcript += line.str();
            std::cout << line.str();
            if (i % 2000 == 0) {
                std::cerr << "error line " << i << std::endl;
                transcript += "error line " + std::to_string(i) + "\n";
            }
        }
        std::cout << "Type a line: " << std::flush;

        // The user types until the program, blocked in its read, takes a line: lines
        // sent before the read began are dropped, so the first ones may be lost.
        std::atomic<bool> lineRead{false};
        std::thread user([&] {
            // As a user would, only once the prompt shows.
            guitest::waitUntil(
                [&] { return view->toPlainText().endsWith(QStringLiteral("Type a line: ")); },
                60000);
            while (!lineRead) {
                guitest::onGuiThread([&] {
                    QTest::keyClicks(view, "typed back");
                    QTest::keyClick(view, Qt::Key_Return);
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
        std::getline(std::cin, typedBack);
        lineRead = true;
        user.join();
        qInstallMessageHandler(previousHandler);
    }
    EXPECT_EQ(typedBack, "typed back");
    std::string shown = consoleText(view);
    shown.erase(shown.find("Type a line: "));
    // The view keeps its last lines: what it shows is the end of the transcript, errors in
    // their places among the output.
    ASSERT_GE(std::count(shown.begin(), shown.end(), '\n'), ConsoleTextView::kScrollbackLines - 10);
    ASSERT_TRUE(transcript.ends_with(shown)) << shown.substr(0, 200);
    EXPECT_EQ(transcript[transcript.size() - shown.size() - 1], '\n');  // whole lines go
}

// Each error line waits until the output before it is shown, and the output
// after it until the error is: the console shows them exactly as written.
TEST(ConsolePipes, AlternatingOutputAndErrorLinesShowInTheOrderWritten) {
    ConsoleTextView* view = shownConsole();
    std::string transcript;
    {
        SavedStandardStreams saved;
        QtMessageHandler previousHandler = qInstallMessageHandler(dropQtMessages);
        ASSERT_TRUE(connectConsoleToStdio());
        for (int i = 0; i < 1000; i++) {
            std::cout << "out " << i << std::endl;
            std::cerr << "err " << i << std::endl;
            transcript += "out " + std::to_string(i) + "\nerr " + std::to_string(i) + "\n";
        }
        std::cout << "done" << std::endl;
        qInstallMessageHandler(previousHandler);
    }
    ASSERT_TRUE(guitest::waitUntil(
        [&] { return view->toPlainText().endsWith(QStringLiteral("done\n")); }, 60000));
    EXPECT_EQ(consoleText(view), transcript + "done\n");
    // Red exactly where the errors are.
    guitest::onGuiThread([&] {
        for (QTextBlock line = view->document()->begin(); line.isValid(); line = line.next()) {
            if (line.text().isEmpty()) continue;
            const QColor colour = line.begin().fragment().charFormat().foreground().color();
            EXPECT_EQ(colour, line.text().startsWith("err") ? QColor(Qt::red) : QColor(Qt::black))
                << line.text().toStdString();
        }
    });
}

}  // namespace
