// menus-test: the menu bar's items, shortcuts and actions, the About box,
// and placing the console window from lower-left screen coordinates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <chrono>
#include <string>
#include <thread>

#include "consoletextview-qt.h"
#include "console.h"
#include "consoleview.h"
#include "consoleviewpriv-qt.h"
#include "guitest.h"
#include "mainwrapperpriv-qt.h"
#include "shell.h"

using namespace nuvik;

int Main() {
    return 0;  // the shell's entry is linked in; these tests never start it
}

namespace {

using guitest::onGuiThread;
using guitest::waitUntil;

// Title and shortcut of each item; separators as "-".
QStringList describe(QMenu* menu) {
    QStringList rows;
    for (QAction* item : menu->actions()) {
        // An item without a shortcut still gets its bar, because the empty key sequence gives an
        // empty string: "About Nuvik Project|".
        rows << (item->isSeparator() ? QString("-")
                                     : item->text() + "|" + item->shortcut().toString());
    }
    return rows;
}

// The test bodies run off the GUI thread: they touch widgets inside onGuiThread and poll with
// waitUntil for effects that may come later. SetUp runs before each test, so each one starts with
// its own menu bar and console window.
class ShellMenus : public testing::Test {
  protected:
    void SetUp() override {
        onGuiThread([&] {
            // The menu bar comes first because the console window is built around it. The view is
            // then registered, since later calls such as setConsoleFont take no view argument.
            menuBar = CreateMenus();
            view = ConsoleTextView::createConsoleInWindow(menuBar);
            setConsoleView(view);
            view->window()->show();
        });
    }
    QMenu* menu(int index) { return menuBar->actions().at(index)->menu(); }
    // The title must match exactly. Callers trigger the result without checking it, so they must
    // name an item the menu has.
    QAction* item(int menuIndex, const QString& title) {
        for (QAction* action : menu(menuIndex)->actions()) {
            if (action->text() == title) return action;
        }
        return nullptr;
    }

    QMenuBar* menuBar = nullptr;
    ConsoleTextView* view = nullptr;
};

TEST_F(ShellMenus, ItemsTitlesAndShortcuts) {
    onGuiThread([&] {
        // A failed ASSERT returns from the lambda only, which is enough to keep at(1) below from
        // running on a shorter bar.
        ASSERT_EQ(menuBar->actions().size(), 2);
        EXPECT_EQ(describe(menu(0)),
                  QStringList({"About Nuvik Project|", "-", "Hide|Ctrl+H", "-", "Quit|Ctrl+Q"}));
        EXPECT_EQ(menuBar->actions().at(1)->text(), "Edit");
        EXPECT_EQ(describe(menu(1)),
                  QStringList({"Cut|Ctrl+X", "Copy|Ctrl+C", "Paste|Ctrl+V", "Select All|Ctrl+A"}));
    });
}

TEST_F(ShellMenus, AboutShowsLibraryBuildDate) {
    onGuiThread([&] { item(0, "About Nuvik Project")->trigger(); });
    QString info;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The cast gives null for every other kind of top-level window, and a box that is not
            // showing is passed over.
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                info = box->informativeText();
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(info.toStdString(),
              std::string("Info: Nuvik library built on ") + libraryBuildDate());
}

TEST_F(ShellMenus, EditItemsActOnTheConsole) {
    onGuiThread([&] {
        view->appendString("shown text", view->outputFormat());
        item(1, "Select All")->trigger();
        item(1, "Copy")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), "shown text");
        item(1, "Cut")->trigger();  // committed: copied, not removed
        EXPECT_EQ(view->toPlainText(), "shown text");
        // Different text on the clipboard tells the paste apart from the earlier copy; it must
        // land after the committed output, not replace it.
        QApplication::clipboard()->setText("42");
        item(1, "Paste")->trigger();
        EXPECT_EQ(view->toPlainText(), "shown text42");
    });
}

TEST_F(ShellMenus, HideMinimisesTheWindows) {
    onGuiThread([&] { item(0, "Hide")->trigger(); });
    EXPECT_TRUE(waitUntil([&] { return view->window()->isMinimized(); }));
}

TEST_F(ShellMenus, HideWorksFromAnotherWindowWhileConsoleIsHidden) {
    QWidget* other = nullptr;
    onGuiThread([&] {
        installApplicationShortcuts();
        // With the console hidden, the key press goes to a window that has no menu bar of its own.
        view->window()->hide();
        other = new QWidget;
        other->show();
        QTest::keyClick(other, Qt::Key_H, Qt::ControlModifier);
    });
    EXPECT_TRUE(waitUntil([&] { return other->isMinimized(); }));
    // The widget has no parent to delete it, and Qt widgets must be destroyed on the GUI thread.
    onGuiThread([&] { delete other; });
}

TEST_F(ShellMenus, ProgramSettingsReachTheConsoleWindow) {
    int menuHeight = 0;
    // The window's height includes the menu bar, so the expected heights add it to the console's
    // own.
    onGuiThread([&] { menuHeight = menuBar->sizeHint().height(); });
    setConsoleFont("Monaco-12");  // from the program thread, as a program calls it
    EXPECT_TRUE(waitUntil([&] {
        return view->window()->size() == QSize(600, 300 + menuHeight) &&
               view->font().pixelSize() == 12;
    }));
    // Fractions round to the nearest pixel: 640.4 becomes 640 and 480.5 becomes 481.
    setConsoleSize(640.4, 480.5);
    EXPECT_TRUE(waitUntil([&] { return view->window()->size() == QSize(640, 481 + menuHeight); }));
}

TEST_F(ShellMenus, ConsolePlacedFromLowerLeftCoordinates) {
    // Below a 504-pixel graphics window, as the graphics layer asks.
    int screenHeight = 0;
    onGuiThread([&] { screenHeight = QGuiApplication::primaryScreen()->geometry().height(); });
    // y is the window's bottom edge measured up from the screen's bottom. On a screen 1080 high it
    // is 258, so the top edge lies 1080 - 258 - 250 = 572 from the top, which is 48 + 504 + 20
    // whatever the screen's height.
    const int y = screenHeight - 48 - 504 - 20 - 250;
    CocoaConsoleResize(0, y, 504, 250);  // from the program thread: handed over
    EXPECT_TRUE(waitUntil(
        [&] { return view->window()->frameGeometry() == QRect(0, 48 + 504 + 20, 504, 250); }));
}

// Quitting ends the whole process with status 0, so these run in a child
// process that re-runs this test alone, GUI thread included.
class ShellQuits : public ShellMenus {
  protected:
    void SetUp() override {
        // The style must be set before the test reaches EXPECT_EXIT. The child runs SetUp again,
        // so the menu and view it uses are its own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ShellMenus::SetUp();
    }
};

TEST_F(ShellQuits, QuitItemEndsProcessWithStatus0) {
    // The empty pattern accepts any error output; only the exit status counts. A statement that
    // returns without ending the process fails the test.
    EXPECT_EXIT(onGuiThread([&] { item(0, "Quit")->trigger(); }), testing::ExitedWithCode(0), "");
}

TEST_F(ShellQuits, ClosingConsoleWindowEndsProcessWithStatus0) {
    EXPECT_EXIT(onGuiThread([&] { view->window()->close(); }), testing::ExitedWithCode(0), "");
}

TEST_F(ShellQuits, ReturnAfterProgramFinishedEndsProcessWithStatus0) {
    EXPECT_EXIT(onGuiThread([&] {
                    // The program must be marked finished before the key press, as this test is
                    // about Return after that point.
                    view->studentProgramCompleted();
                    QTest::keyClick(view, Qt::Key_Return);
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(ShellQuits, CtrlQInAnotherWindowEndsProcessWithStatus0) {
    EXPECT_EXIT(onGuiThread([&] {
                    installApplicationShortcuts();
                    view->window()->hide();
                    auto* other = new QWidget;
                    other->show();
                    QTest::keyClick(other, Qt::Key_Q, Qt::ControlModifier);
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(ShellQuits, TerminateAppFromProgramThreadEndsProcessWithStatus0) {
    EXPECT_EXIT(
        {
            TerminateApp();  // handed to the GUI thread; returns at once
            while (true)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
