// consoleview-qt: the console window's back end: the one console view and
// the hand-off of every request to the GUI thread.
#include "consoleview.h"
#include "consolestate.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <atomic>

#include "consoletextview-qt.h"
#include "consoleviewpriv-qt.h"
#include "guithread.h"

using namespace nuvik;

namespace {

std::atomic<ConsoleTextView*>& theView() {
    return console::state().view;
}

// Runs fn with the console view on the GUI thread: at once when already
// there, otherwise posted without waiting.
template <typename Fn>
void withConsole(Fn fn) {
    if (theView().load() == nullptr) return;
    auto call = [fn] {
        if (ConsoleTextView* view = theView().load()) fn(*view);
    };
    if (nuvik::isGuiThread()) {
        call();
    } else {
        nuvik::runOnGuiThread(call);
    }
}

// Frame given with the origin at the screen's lower left, title bar included.
void placeFrame(QWidget& window, int x, int y, int width, int height) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize decoration = window.frameGeometry().size() - window.geometry().size();
    window.move(screen.x() + x, screen.y() + screen.height() - (y + height));
    window.resize(std::max(1, width - decoration.width()),
                  std::max(1, height - decoration.height()));
}

}  // namespace

void nuvik::setConsoleView(ConsoleTextView* view) {
    theView() = view;
}

ConsoleTextView* nuvik::consoleView() {
    return theView();
}

// The requests' steps, which the back end below gives the portable side.
namespace nuvik::qtconsoleview {

bool exists() {
    return theView().load() != nullptr;
}

void attachPipes(int inputWrite, int outputRead, int errorRead, int recordRead) {
    withConsole([=](ConsoleTextView& view) {
        view.setInput(inputWrite, outputRead, errorRead, recordRead);
    });
}

void detachPipes() {
    withConsole([](ConsoleTextView& view) { view.stopWatchingPipes(); });
}

void setProps(int pointSize, int width, int height) {
    withConsole([=](ConsoleTextView& view) { view.setConsoleProps(pointSize, width, height); });
}

void setFrame(int x, int y, int width, int height) {
    withConsole([=](ConsoleTextView& view) { placeFrame(*view.window(), x, y, width, height); });
}

void bringToFront(bool focus) {
    withConsole([=](ConsoleTextView& view) { view.bringToFront(focus); });
}

void programCompleted(const std::string& closingLine) {
    withConsole([closingLine](ConsoleTextView& view) {
        view.showRemainingOutput(QByteArray());
        view.appendString(QString::fromStdString(closingLine), view.outputFormat());
        view.studentProgramCompleted();
    });
}

}  // namespace nuvik::qtconsoleview

namespace {

class QtConsoleViewBackend final : public ConsoleViewBackend {
  public:
    bool exists() override { return qtconsoleview::exists(); }
    void attachPipes(int inputWrite, int outputRead, int errorRead, int recordRead) override {
        qtconsoleview::attachPipes(inputWrite, outputRead, errorRead, recordRead);
    }
    void detachPipes() override { qtconsoleview::detachPipes(); }
    void setProps(int pointSize, int width, int height) override {
        qtconsoleview::setProps(pointSize, width, height);
    }
    void setFrame(int x, int y, int width, int height) override {
        qtconsoleview::setFrame(x, y, width, height);
    }
    void bringToFront(bool focus) override { qtconsoleview::bringToFront(focus); }
    void programCompleted(const std::string& closingLine) override {
        qtconsoleview::programCompleted(closingLine);
    }
};

}  // namespace

ConsoleViewBackend& nuvik::qtConsoleViewBackend() {
    static auto& backend = *new QtConsoleViewBackend;  // used until the process ends
    return backend;
}
