// platformstate: the graphics platform's shared state in one place: the lock,
// the window, the buffer and drawing target, the flush and the graphics state.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "dirtyregion.h"
#include "gbackend.h"
#include "visibletext.h"

class GPainter;

namespace nuvik::gplatform {

/// Made on first use and never destroyed: the GUI thread may still flush
/// while another thread ends the process.
struct PlatformState {
    /// Guards the buffer, the drawing target and the graphics state. Timed, so
    /// that the GUI thread can give up on it once the program thread has
    /// crashed holding it.
    std::recursive_timed_mutex osLock;
    /// True once `createGWindow` has run.
    std::atomic<bool> initialized{false};

    // The window (gplatform-window.cpp): its size and the screen's resolution,
    // set once when it is made.
    double windowWidth = 0;
    double windowHeight = 0;
    int xResolution = 0;
    int yResolution = 0;
    /// The title: written on the program thread, read on the GUI thread.
    std::mutex titleMutex;
    std::string windowTitle{"Graphics Window"};
    bool titleWasSet = false;
    /// The shell's placing of the console, set at start-up.
    std::atomic<void (*)(int, int, int, int)> consolePlacer{nullptr};

    // Drawing (gplatform-drawing.cpp), guarded by osLock. The buffer's canvas
    // notes what each drawing changes.
    GCanvas* buffer = nullptr;
    DirtyRegion changed;
    /// The strings the buffer shows, for assistive technology; the version
    /// the window was last given is `textVersionShown`.
    VisibleText visibleText;
    unsigned textVersionShown = 0;
    GCanvas* currentTarget = nullptr;
    std::vector<GCanvas*> savedTargets;

    // The flush (gplatform-flush.cpp).
    GPainter* painter = nullptr;  ///< guarded by osLock
    std::atomic<bool> needsFlush{false};
    /// The flushes the program has asked for (repaint, pause, the waits): what
    /// is drawn between two of them makes one frame.
    std::atomic<unsigned> flushRequests{0};
    /// Flushes that have copied the buffer onto the window.
    std::atomic<unsigned> flushesCopied{0};
    /// Set when a flush has been posted and has not started yet, so requests merge.
    std::atomic<bool> flushPending{false};
    /// GUI thread only: true while the painter runs. A painter that waits for
    /// an event serves the GUI events, a flush among them.
    bool flushing = false;
    /// GUI thread only: the window's image holds a painter's overlay.
    bool overlayShown = false;

    // The graphics state (gplatform-state.cpp, -color, -text), guarded by osLock.
    /// The pen colour, 0xRRGGBB or -1.
    int penColor = 0;
    std::string textFont{"Default"};
    int textStyle = 0;
    int pointSize = 10;
    /// The width of outlines in pixels, at least 1.
    int lineWidth = 1;
    /// The pen position; nothing moves it.
    double cx = 0;
    double cy = 0;
};

/// The one window's platform state.
PlatformState& platform();

}  // namespace nuvik::gplatform
