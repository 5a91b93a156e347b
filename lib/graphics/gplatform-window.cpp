// gplatform-window: the one graphics window's life: making it and its buffer,
// its first showing, the console placed below it, its title and size, and
// the screen's metrics; and the platform state they all share.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "consoleplacement.h"
#include "error.h"
#include "foundationstate.h"
#include "strlib.h"  // realToString: the size asked for, in the message
#include "gplatform.h"
#include "gwindow.h"
#include "termination.h"  // the termination flag, terminateApp
#include "windowhooks.h"

using namespace nuvik;

namespace nuvik::gplatform {

GDecodeStatus PlatformState::decodeThroughBackend(const std::string& path,
                                                  std::shared_ptr<const GImageData>* image,
                                                  std::string* problem) {
    return graphicsBackend().decodeImage(path, image, problem);
}

}  // namespace nuvik::gplatform

namespace nuvik::graphics {

gplatform::PlatformState& state() {
    static gplatform::PlatformState& s = *new gplatform::PlatformState;
    return s;
}

}  // namespace nuvik::graphics

namespace nuvik::gplatform {

namespace {

using graphics::state;

constexpr int kConsoleHeight = 250;
// The window's content rectangle starts this far below the top of the screen.
constexpr int kWindowTop = 60;
constexpr int kMaxWindowSide = 32767;
// The longest the program waits for the window's first showing.
constexpr auto kMaxShowingWait = std::chrono::milliseconds(100);
constexpr auto kShowingPoll = std::chrono::microseconds(100);
// An 8K screen's area (7680 by 4320 is 33.2 million pixels). The buffer and the
// window's image take 4 bytes a pixel each, so this bounds them at 256 MB
// together (1 GB at a device pixel ratio of 2): a mistyped size is refused at
// once instead of taking gigabytes and seconds to erase.
constexpr double kMaxWindowArea = 8192.0 * 4096.0;

std::string currentTitle(bool* wasSet) {
    std::lock_guard<std::mutex> lock(state().titleMutex);
    if (wasSet != nullptr) *wasSet = state().titleWasSet;
    return state().windowTitle;
}

void placeConsole();

// GUI thread: the first showing; then the console goes below the window.
void showWindows() {
    graphicsBackend().showWindow(static_cast<int>(state().windowWidth),
                                 static_cast<int>(state().windowHeight));
    bool wasSet = false;
    std::string title = currentTitle(&wasSet);
    // A title set before the window existed would otherwise never reach it.
    if (wasSet) graphicsBackend().setWindowTitle(title);
    placeConsole();
}

// Below the graphics window where the console fits there, else beside it or
// over its lower part; never off the screen.
void placeConsole() {
    const GScreenMetrics screen = graphicsBackend().screenMetrics();
    const double screenHeight = Round(screen.height);
    // Origin at the screen's lower left, as the console placer takes it.
    const int consoleY =
        static_cast<int>(screenHeight - 48 - state().windowHeight - 20 - kConsoleHeight);
    const int width = static_cast<int>(state().windowWidth);
    const int flip = static_cast<int>(screenHeight);
    const GPixelBox below{0, flip - consoleY - kConsoleHeight, width, flip - consoleY};
    const GPixelBox graphics{0, kWindowTop, width,
                             kWindowTop + static_cast<int>(state().windowHeight)};
    const GPixelBox place = placeConsoleWindow(screen.available, graphics, below);
    if (auto placer = state().consolePlacer.load()) {
        placer(place.left, flip - place.bottom, place.right - place.left, place.bottom - place.top);
    }
}

void updateTitle() {
    graphicsBackend().setWindowTitle(currentTitle(nullptr));
}

// The window appears on the GUI thread; the program goes on once it has been
// painted, so its first flush is not lost to a window still being mapped.
// Polled finely off the GUI thread: each poll's delay adds to the first frame.
void waitForFirstShowing() {
    auto deadline = std::chrono::steady_clock::now() + kMaxShowingWait;
    while (!graphicsBackend().windowShown() && std::chrono::steady_clock::now() < deadline) {
        if (graphicsBackend().isGuiThread()) {
            graphicsBackend().sleepMilliseconds(1);  // serves the events that show the window
        } else {
            std::this_thread::sleep_for(kShowingPoll);
        }
    }
}

}  // namespace

// Bounded as the first showing is: a window that never flushes costs a pause this much.
void waitForFlushAfter(unsigned flushesBefore) {
    auto deadline = std::chrono::steady_clock::now() + kMaxShowingWait;
    while (state().flushesCopied == flushesBefore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kShowingPoll);
}

namespace {

bool isCreatableSize(double width, double height) {
    if (!(width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide)) {
        return false;
    }
    return std::trunc(width) * std::trunc(height) <= kMaxWindowArea;
}

// Refuses a size no window can have, naming it and the limits.
void checkCreatableSize(double width, double height) {
    if (!isCreatableSize(width, height)) {
        error("initGraphics: Can't create window of " + realToString(width) + " by " +
              realToString(height) + " pixels (each side must be from 1 to " +
              integerToString(kMaxWindowSide) + " pixels, and the area at most " +
              integerToString(static_cast<int>(kMaxWindowArea)) + " pixels, as 8192 by 4096)");
    }
}

void makeWindowAndBuffer() {
    GCanvas* made = nullptr;
    {
        // The back end's images change under the lock a flush takes.
        std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
        made = graphicsBackend().createBuffer(static_cast<int>(state().windowWidth),
                                              static_cast<int>(state().windowHeight));
    }
    if (made == nullptr) error("initGraphics: Can't create buffer for window");
    graphicsBackend().runOnGuiThread(showWindows);
    {
        // While the GUI thread shows the window, before anyone draws.
        std::lock_guard<std::recursive_timed_mutex> lock(state().osLock);
        graphicsBackend().eraseNewBuffer();
        state().buffer = made;
        state().changed.resize(static_cast<int>(state().windowWidth),
                               static_cast<int>(state().windowHeight));
    }
    waitForFirstShowing();
}

}  // namespace

void windowCloseRequested() {
    terminateApp();
}

void initCheck() {
    graphics::Surface::window().check();
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void nuvik::setConsolePlacer(void (*place)(int x, int y, int width, int height)) {
    state().consolePlacer = place;
}

void nuvik::makeWindowAskedForBeforeMain() {
    if (!state().windowAskedBeforeMain || state().initialized) return;
    graphics::createWindow(state().windowWidth, state().windowHeight);
}

namespace nuvik::graphics {

namespace {

constexpr Surface kWindow(Surface::Kind::Window);
constexpr Surface kPainterView(Surface::Kind::PainterView);
constexpr Surface kClosed(Surface::Kind::Closed);

}  // namespace

const Surface& Surface::window() {
    return kWindow;
}

const Surface& Surface::painterView() {
    return kPainterView;
}

const Surface& Surface::ofHandle(int windowId) {
    if (windowId == 0) return kClosed;
    return windowId < 0 ? kPainterView : kWindow;
}

void Surface::check() const {
    if (!state().initialized && state().windowAskedBeforeMain && foundation::beforeMain()) {
        error(
            "the graphics window is made when the program starts: draw in Main or in the "
            "functions it calls, not in the making of a global object");
    }
    if (!state().initialized) error("initGraphics has not been called");
    if (kind == Kind::Closed) error("Graphics window has been closed");
    if (nuvik::foundation::state().appTerminating) {
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

void createWindow(double width, double height) {
    if (state().initialized) return;
    // Before anything is set up: a refused size leaves no window behind, so
    // a program that catches the error can still make one.
    checkCreatableSize(width, height);
    // Before main there is no GUI to show a window yet: the shell makes it
    // just before Main, as if Main had made it first.
    if (nuvik::foundation::beforeMain()) {
        if (state().windowAskedBeforeMain) return;
        state().windowWidth = width;
        state().windowHeight = height;
        state().windowAskedBeforeMain = true;
        return;
    }
    state().windowWidth = width;
    state().windowHeight = height;
    nuvik::GScreenMetrics screen = graphicsBackend().screenMetrics();
    state().xResolution = screen.xResolution;
    state().yResolution = screen.yResolution;
    state().initialized = true;
    makeWindowAndBuffer();
    initGraphicsState();
}

std::string Surface::getWindowTitle() const {
    return currentTitle(nullptr);
}

void Surface::setWindowTitle(std::string title) const {
    {
        std::lock_guard<std::mutex> lock(state().titleMutex);
        state().windowTitle = std::move(title);
        state().titleWasSet = true;
    }
    // Until the window is made, its first showing applies the title.
    if (state().initialized) graphicsBackend().runOnGuiThread(updateTitle);
}

double Surface::getWindowWidth() const {
    check();
    return state().windowWidth;
}

double Surface::getWindowHeight() const {
    check();
    return state().windowHeight;
}

}  // namespace nuvik::graphics

void setWindowSize(double width, double height) {
    if (state().initialized) return;
    state().windowWidth = width;
    state().windowHeight = height;
}

double getScreenWidth() {
    return graphicsBackend().screenMetrics().width;
}

double getScreenHeight() {
    return graphicsBackend().screenMetrics().height;
}

double getScreenResolution() {
    if (state().initialized) return state().xResolution;
    return graphicsBackend().screenMetrics().xResolution;
}

double getYResolution() {
    if (state().initialized) return state().yResolution;
    return graphicsBackend().screenMetrics().yResolution;
}

void exitGraphics() {
    if (currentWindow != nullptr) requestFlush();
    terminateApp();
}
