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
#include "strlib.h"  // realToString: the size asked for, in the message
#include "gplatform.h"
#include "gwindow.h"
#include "termination.h"  // gAppTerminating, TerminateApp
#include "trackingcanvas.h"
#include "windowhooks.h"

using namespace nuvik;

namespace nuvik::gplatform {

PlatformState& platform() {
    static PlatformState& shared = *new PlatformState;
    return shared;
}

namespace {

PlatformState& state = platform();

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
    std::lock_guard<std::mutex> lock(state.titleMutex);
    if (wasSet != nullptr) *wasSet = state.titleWasSet;
    return state.windowTitle;
}

void placeConsole();

// GUI thread: the first showing; then the console goes below the window.
void showWindows() {
    graphicsBackend().showWindow(static_cast<int>(state.windowWidth),
                                 static_cast<int>(state.windowHeight));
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
        static_cast<int>(screenHeight - 48 - state.windowHeight - 20 - kConsoleHeight);
    const int width = static_cast<int>(state.windowWidth);
    const int flip = static_cast<int>(screenHeight);
    const GPixelBox below{0, flip - consoleY - kConsoleHeight, width, flip - consoleY};
    const GPixelBox graphics{0, kWindowTop, width,
                             kWindowTop + static_cast<int>(state.windowHeight)};
    const GPixelBox place = placeConsoleWindow(screen.available, graphics, below);
    if (auto placer = state.consolePlacer.load()) {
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
    while (state.flushesCopied == flushesBefore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kShowingPoll);
}

namespace {

bool isCreatableSize(double width, double height) {
    if (!(width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide)) {
        return false;
    }
    return std::trunc(width) * std::trunc(height) <= kMaxWindowArea;
}

void createWindow() {
    if (!isCreatableSize(state.windowWidth, state.windowHeight)) {
        error("initGraphics: Can't create window of " + realToString(state.windowWidth) + " by " +
              realToString(state.windowHeight) + " pixels (each side must be from 1 to " +
              integerToString(kMaxWindowSide) + " pixels, and the area at most " +
              integerToString(static_cast<int>(kMaxWindowArea)) + " pixels, as 8192 by 4096)");
    }
    GCanvas* made = graphicsBackend().createBuffer(static_cast<int>(state.windowWidth),
                                                   static_cast<int>(state.windowHeight));
    if (made == nullptr) error("initGraphics: Can't create buffer for window");
    graphicsBackend().runOnGuiThread(showWindows);
    // While the GUI thread shows the window, before anyone draws.
    graphicsBackend().eraseNewBuffer();
    {
        std::lock_guard<std::recursive_timed_mutex> lock(state.osLock);
        state.buffer = new TrackingCanvas(made, &state.changed,
                                          &state.visibleText);  // lives until the process ends
        state.currentTarget = state.buffer;
        state.changed.resize(static_cast<int>(state.windowWidth),
                             static_cast<int>(state.windowHeight));
    }
    waitForFirstShowing();
}

}  // namespace

void windowCloseRequested() {
    TerminateApp();
}

void initCheck(int id) {
    if (!state.initialized) error("initGraphics has not been called");
    if (id == 0) error("Graphics window has been closed");
    if (gAppTerminating) {
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void nuvik::setConsolePlacer(void (*place)(int x, int y, int width, int height)) {
    state.consolePlacer = place;
}

int GPlatform::createGWindow(double width, double height) {
    if (state.initialized) return 1;
    state.windowWidth = width;
    state.windowHeight = height;
    nuvik::GScreenMetrics screen = graphicsBackend().screenMetrics();
    state.xResolution = screen.xResolution;
    state.yResolution = screen.yResolution;
    state.initialized = true;
    createWindow();
    initGraphicsState();
    return 1;
}

void GPlatform::closeGWindow(int) {}

void GPlatform::setVisible(int, bool) {}

bool GPlatform::isVisible(int) {
    return true;
}

std::string GPlatform::getWindowTitle(int) {
    return currentTitle(nullptr);
}

void GPlatform::setWindowTitle(int, std::string title) {
    {
        std::lock_guard<std::mutex> lock(state.titleMutex);
        state.windowTitle = std::move(title);
        state.titleWasSet = true;
    }
    graphicsBackend().runOnGuiThread(updateTitle);
}

double GPlatform::getWindowWidth(int id) {
    initCheck(id);
    return state.windowWidth;
}

double GPlatform::getWindowHeight(int id) {
    initCheck(id);
    return state.windowHeight;
}

void setWindowSize(double width, double height) {
    if (state.initialized) return;
    state.windowWidth = width;
    state.windowHeight = height;
}

double getScreenWidth() {
    return graphicsBackend().screenMetrics().width;
}

double getScreenHeight() {
    return graphicsBackend().screenMetrics().height;
}

double getScreenResolution() {
    if (state.initialized) return state.xResolution;
    return graphicsBackend().screenMetrics().xResolution;
}

double getYResolution() {
    if (state.initialized) return state.yResolution;
    return graphicsBackend().screenMetrics().yResolution;
}

void exitGraphics() {
    if (currentWindow != nullptr) requestFlush();
    TerminateApp();
}
