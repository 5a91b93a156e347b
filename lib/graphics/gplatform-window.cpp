// gplatform-window: the one graphics window, its offscreen buffer, the drawing
// bracket, the flush onto the screen, repaint, pause, title and screen metrics.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <thread>
#include <optional>
#include <vector>

#include "consoleplacement.h"
#include "currentexception.h"  // a painter's exception, named
#include "dirtyregion.h"
#include "error.h"
#include "errorpriv.h"  // a painter's error reported with where it was raised
#include "gplatform.h"
#include "guithread.h"  // runOnGuiThread, sleepMilliseconds
#include "programclock.h"
#include "runsettings.h"  // the pause scale
#include "gwindow.h"
#include "termination.h"  // gAppTerminating, gProgramThreadCrashed, TerminateApp
#include "trackingcanvas.h"
#include "windowhooks.h"

namespace nuvik::gplatform {

std::recursive_timed_mutex osLock;
std::atomic<bool> initialized{false};
std::atomic<unsigned> flushRequests{0};

namespace {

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
// How often a flush waiting for the graphics lock checks for a crash.
constexpr auto kCrashCheckInterval = std::chrono::milliseconds(20);

double windowWidth = 0;
double windowHeight = 0;
int xResolution = 0;
int yResolution = 0;

// Platform state is never destroyed: the GUI thread may still use it while
// the process exits.

// The title is written on the program thread and read on the GUI thread.
std::mutex titleMutex;
std::string& windowTitle = *new std::string("Graphics Window");
bool titleWasSet = false;

// The shell's placing of the console, set at start-up.
std::atomic<void (*)(int, int, int, int)> consolePlacer{nullptr};

// Guarded by osLock. The buffer's canvas notes what each drawing changes.
GCanvas* buffer = nullptr;
DirtyRegion& changed = *new DirtyRegion;
GCanvas* currentTarget = nullptr;
std::vector<GCanvas*>& savedTargets = *new std::vector<GCanvas*>;
GPainter* painter = nullptr;

std::atomic<bool> needsFlush{false};
// Flushes that have copied the buffer onto the window.
std::atomic<unsigned> flushesCopied{0};
// Set when a flush has been posted and has not started yet, so requests merge.
std::atomic<bool> flushPending{false};

// Pauses take a signed 32-bit count of milliseconds.
int pauseMilliseconds(double milliseconds) {
    if (!(milliseconds >= 1)) return 0;
    if (milliseconds >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(milliseconds);
}

std::string currentTitle(bool* wasSet) {
    std::lock_guard<std::mutex> lock(titleMutex);
    if (wasSet != nullptr) *wasSet = titleWasSet;
    return windowTitle;
}

void placeConsole();

// GUI thread: the first showing; then the console goes below the window.
void showWindows() {
    gbackend::showWindow(static_cast<int>(windowWidth), static_cast<int>(windowHeight));
    bool wasSet = false;
    std::string title = currentTitle(&wasSet);
    // A title set before the window existed would otherwise never reach it.
    if (wasSet) gbackend::setWindowTitle(title);
    placeConsole();
}

// Below the graphics window where the console fits there, else beside it or
// over its lower part; never off the screen.
void placeConsole() {
    const GScreenMetrics screen = gbackend::screenMetrics();
    const double screenHeight = Round(screen.height);
    // Origin at the screen's lower left, as the console placer takes it.
    const int consoleY = static_cast<int>(screenHeight - 48 - windowHeight - 20 - kConsoleHeight);
    const int width = static_cast<int>(windowWidth);
    const int flip = static_cast<int>(screenHeight);
    const GPixelBox below{0, flip - consoleY - kConsoleHeight, width, flip - consoleY};
    const GPixelBox graphics{0, kWindowTop, width, kWindowTop + static_cast<int>(windowHeight)};
    const GPixelBox place = placeConsoleWindow(screen.available, graphics, below);
    if (auto placer = consolePlacer.load()) {
        placer(place.left, flip - place.bottom, place.right - place.left, place.bottom - place.top);
    }
}

void updateTitle() {
    gbackend::setWindowTitle(currentTitle(nullptr));
}

// Restores the drawing target and shows the window even when the painter fails.
class ScreenTarget {
  public:
    ScreenTarget(GCanvas* screen, const std::vector<GPixelBox>& boxes)
        : saved(currentTarget), shown(boxes) {
        currentTarget = screen;
    }
    ~ScreenTarget() {
        currentTarget = saved;
        gbackend::showWindowBoxes(shown);
    }
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

  private:
    GCanvas* saved;
    const std::vector<GPixelBox>& shown;
};

// "std::range_error: what" for the exception being handled, named by its type.
std::string describeCurrentException() {
    const std::optional<nuvik::CurrentException> current = nuvik::currentException();
    if (!current) return "an unknown exception";
    return current->what ? current->type + ": " + *current->what : current->type;
}

// Nobody above the GUI thread's event loop could catch a painter's failure:
// report it and drop the painter, which would fail again at every flush.
void dropFailedPainter(const std::string& report) {
    std::cerr << report << std::flush;
    delete painter;
    painter = nullptr;
}

void callPainter() {
    if (painter == nullptr) return;
    try {
        OutermostFrameToNote below(__builtin_frame_address(0));
        GWindow view(-1);
        painter->repaint(view);
    } catch (ErrorException& ex) {
        dropFailedPainter(uncaughtErrorText(ex));
    } catch (...) {
        dropFailedPainter("Error: The painter threw " + describeCurrentException() + "\n");
    }
}

void requestFlush();

// GUI thread only: true while the painter runs. A painter that waits for an
// event serves the GUI events, a flush among them.
bool flushing = false;
// GUI thread only: the window's image holds a painter's overlay.
bool overlayShown = false;

// GUI thread, under osLock: the boxes this flush copies. An overlay covers the
// whole window, so a flush with a painter, and the flush after one, copy it all.
std::vector<GPixelBox> boxesToFlush() {
    if (painter != nullptr || overlayShown) changed.addWhole();
    return changed.take();
}

// GUI thread, under osLock: the painter draws over the copied buffer.
void drawOverlay(const std::vector<GPixelBox>& shown) {
    flushing = true;
    {
        ScreenTarget target(gbackend::beginOverlay(), shown);
        callPainter();
    }
    flushing = false;
}

// GUI thread: takes osLock unless the program thread has crashed holding it.
// That thread then never lets it go, and a GUI thread waiting for it could
// never show the crash report: the window keeps what it last showed.
bool lockUnlessProgramCrashed(std::unique_lock<std::recursive_timed_mutex>& lock) {
    // A deadline on the system clock: libstdc++ waits for a steady one with a
    // call ThreadSanitizer does not know.
    while (!lock.try_lock_until(std::chrono::system_clock::now() + kCrashCheckInterval)) {
        if (gProgramThreadCrashed) return false;
    }
    return true;
}

// GUI thread: copies the changed part of the buffer onto the window, then the
// painter draws over it. Without a painter the lock is held for the copy alone.
void copyBitsOnscreen() {
    flushPending = false;  // before the copy, so a later request posts a new flush
    if (flushing) {
        requestFlush();  // the window's image is being drawn: flush again afterwards
        return;
    }
    std::unique_lock<std::recursive_timed_mutex> lock(osLock, std::defer_lock);
    if (!lockUnlessProgramCrashed(lock)) return;
    if (buffer == nullptr) return;
    std::vector<GPixelBox> boxes = boxesToFlush();
    if (!gbackend::copyToWindow(boxes, painter != nullptr)) {
        changed.addWhole();  // no window yet: its first flush copies everything
        return;
    }
    needsFlush = false;
    flushesCopied++;
    overlayShown = painter != nullptr;
    if (overlayShown) {
        drawOverlay(boxes);
        return;
    }
    lock.unlock();
    gbackend::showWindowBoxes(boxes);
}

void requestFlush() {
    if (!initialized) return;
    flushRequests++;
    if (!flushPending.exchange(true)) nuvik::runOnGuiThread(copyBitsOnscreen);
}

// The window appears on the GUI thread; the program goes on once it has been
// painted, so its first flush is not lost to a window still being mapped.
// Polled finely off the GUI thread: each poll's delay adds to the first frame.
void waitForFirstShowing() {
    auto deadline = std::chrono::steady_clock::now() + kMaxShowingWait;
    while (!gbackend::windowShown() && std::chrono::steady_clock::now() < deadline) {
        if (nuvik::isGuiThread()) {
            nuvik::sleepMilliseconds(1);  // serves the events that show the window
        } else {
            std::this_thread::sleep_for(kShowingPoll);
        }
    }
}

// Bounded as the first showing is: a window that never flushes costs a pause this much.
void waitForFlushAfter(unsigned flushesBefore) {
    auto deadline = std::chrono::steady_clock::now() + kMaxShowingWait;
    while (flushesCopied == flushesBefore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kShowingPoll);
}

bool isCreatableSize(double width, double height) {
    if (!(width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide)) {
        return false;
    }
    return std::trunc(width) * std::trunc(height) <= kMaxWindowArea;
}

void createWindow() {
    if (!isCreatableSize(windowWidth, windowHeight)) error("initGraphics: Can't create window");
    GCanvas* made =
        gbackend::createBuffer(static_cast<int>(windowWidth), static_cast<int>(windowHeight));
    if (made == nullptr) error("initGraphics: Can't create buffer for window");
    nuvik::runOnGuiThread(showWindows);
    gbackend::eraseNewBuffer();  // while the GUI thread shows the window, before anyone draws
    {
        std::lock_guard<std::recursive_timed_mutex> lock(osLock);
        buffer = new TrackingCanvas(made, &changed);  // lives until the process ends
        currentTarget = buffer;
        changed.resize(static_cast<int>(windowWidth), static_cast<int>(windowHeight));
    }
    waitForFirstShowing();
}

}  // namespace

int Round(double v) {
    // Keeps the conversion defined; such coordinates lie far outside any window.
    constexpr double kLimit = 1 << 24;
    if (std::isnan(v)) return 0;
    double r = std::floor(v + 0.5);
    if (r > kLimit) return static_cast<int>(kLimit);
    if (r < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(r);
}

GPixelBox pixelBox(double x, double y, double width, double height) {
    int left = Round(x);
    int top = Round(y);
    return {left, top, left + Round(width) + 1, top + Round(height) + 1};
}

void windowCloseRequested() {
    TerminateApp();
}

void initCheck(int id) {
    if (!initialized) error("initGraphics has not been called");
    if (id == 0) error("Graphics window has been closed");
    if (gAppTerminating) {
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

bool beginDrawing() {
    osLock.lock();
    savedTargets.push_back(currentTarget);
    currentTarget = buffer;
    return true;
}

void endDrawing() {
    needsFlush = true;
    currentTarget = savedTargets.back();
    savedTargets.pop_back();
    osLock.unlock();
}

DrawingBracket::DrawingBracket(int id) : bracketed(id >= 0), held(true) {
    if (bracketed) {
        beginDrawing();
    } else {
        osLock.lock();
    }
}

DrawingBracket::~DrawingBracket() {
    leave();
}

GCanvas* DrawingBracket::target() const {
    return held ? currentTarget : nullptr;
}

void DrawingBracket::leave() {
    if (!held) return;
    held = false;
    if (bracketed) {
        endDrawing();
    } else {
        osLock.unlock();
    }
}

}  // namespace nuvik::gplatform

using namespace nuvik::gplatform;

void nuvik::setConsolePlacer(void (*place)(int x, int y, int width, int height)) {
    consolePlacer = place;
}

int GPlatform::createGWindow(double width, double height) {
    if (initialized) return 1;
    windowWidth = width;
    windowHeight = height;
    nuvik::GScreenMetrics screen = nuvik::gbackend::screenMetrics();
    xResolution = screen.xResolution;
    yResolution = screen.yResolution;
    initialized = true;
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
        std::lock_guard<std::mutex> lock(titleMutex);
        windowTitle = std::move(title);
        titleWasSet = true;
    }
    nuvik::runOnGuiThread(updateTitle);
}

double GPlatform::getWindowWidth(int id) {
    initCheck(id);
    return windowWidth;
}

double GPlatform::getWindowHeight(int id) {
    initCheck(id);
    return windowHeight;
}

void GPlatform::repaint(int) {
    requestFlush();
}

void GPlatform::clear(int id) {
    initCheck(id);
    needsFlush = true;
    eraseWindow();
}

void GPlatform::pause(double milliseconds) {
    initCheck(1);
    if (milliseconds < 0) error("Cannot call pause() with a negative value");
    // Its sleep would serve the next flush, which calls the painter again, for ever.
    if (nuvik::isGuiThread() && flushing) error("Cannot call pause() in a painter");
    const unsigned flushesBefore = flushesCopied;
    requestFlush();
    const double scaled = milliseconds * nuvik::runsettings::pauseScale();
    nuvik::sleepMilliseconds(pauseMilliseconds(scaled));
    // A pause cut short by the scale still shows its frame, as the whole pause would.
    if (scaled < milliseconds && !nuvik::isGuiThread()) waitForFlushAfter(flushesBefore);
    if (scaled == 0) nuvik::programclock::skip(milliseconds);  // timers keep pace
}

void GPlatform::setPainter(GPainter* p) {
    std::lock_guard<std::recursive_timed_mutex> lock(osLock);
    delete painter;
    painter = p;
}

void setWindowSize(double width, double height) {
    if (initialized) return;
    windowWidth = width;
    windowHeight = height;
}

void eraseWindow() {
    DrawingBracket bracket(1);
    if (nuvik::GCanvas* canvas = bracket.target()) canvas->erase();
}

double getScreenWidth() {
    return nuvik::gbackend::screenMetrics().width;
}

double getScreenHeight() {
    return nuvik::gbackend::screenMetrics().height;
}

double getScreenResolution() {
    if (initialized) return xResolution;
    return nuvik::gbackend::screenMetrics().xResolution;
}

double getYResolution() {
    if (initialized) return yResolution;
    return nuvik::gbackend::screenMetrics().yResolution;
}

void exitGraphics() {
    if (currentWindow != nullptr) requestFlush();
    TerminateApp();
}
