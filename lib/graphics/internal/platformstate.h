// platformstate: the graphics module's state in one place: the lock, the
// window, the buffer and drawing target, the flush, the graphics state and
// its saved copies, the colour names, the fonts looked up and the images.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "dirtyregion.h"
#include "gbackend.h"
#include "imagecache.h"
#include "map.h"
#include "rasterfonts.h"
#include "stack.h"
#include "visibletext.h"

class GPainter;

namespace nuvik::gplatform {

/// A saved colour, font family and line width.
struct GState {
    int savedColor = 0;
    std::string savedFont;
    int savedLineWidth = 1;
};

/// Consecutive image ids of images of one size.
struct ImageRun {
    int firstId;
    int width;
    int height;
};

/// The fonts the library's own rasterizer opened (rasterfonts.cpp).
struct RasterFontRegistry {
    std::mutex registryMutex;
    std::vector<std::string> folders{"/usr/share/fonts/truetype/dejavu",
                                     "/usr/share/fonts/truetype/liberation"};
    /// Opened faces by file name, null where no folder has a readable file.
    std::map<std::string, std::shared_ptr<const RasterTextFont::Face>> faces;
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<const RasterTextFont>> fonts;
};

/// Made on first use and never destroyed, as every module's state is: the GUI
/// thread may still flush, paint and decode while another thread runs the
/// process's exit, and a window made before `Main` finds it ready.
struct PlatformState {
    /// Guards the buffer, the drawing target and the graphics state. Timed, so
    /// that the GUI thread can give up on it once the program thread has
    /// crashed holding it.
    std::recursive_timed_mutex osLock;
    /// True once `createGWindow` has run.
    std::atomic<bool> initialized{false};
    /// A window asked for before main, of windowWidth by windowHeight, to be
    /// made when the shell starts Main. Written and read before Main only.
    bool windowAskedBeforeMain = false;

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

    // Drawing (gplatform-drawing.cpp), guarded by osLock. Each drawing on the
    // buffer notes what it changes in `changed`.
    GCanvas* buffer = nullptr;
    DirtyRegion changed;
    /// Set by every flush: the back end may have taken the buffer's pixels, and
    /// the next drawing brings them level first (`catchUpBuffer`).
    bool bufferMayBeBehind = false;
    /// The strings the buffer shows, for assistive technology; the version
    /// the window was last given is `textVersionShown`.
    VisibleText visibleText;
    unsigned textVersionShown = 0;
    /// The window's image while a painter draws on it; the painter's view draws there.
    GCanvas* screen = nullptr;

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
    /// The saved graphics states, guarded by osLock.
    Stack<GState> stateStack;

    // The colour names (gplatform-color.cpp), filled at the first look-up. A
    // painter on the GUI thread may look up the first name at the same time.
    std::mutex colorTableMutex;
    Map<std::string, int> colorTable;

    // Font numbers (gplatform-text.cpp): 0 the system font, n > 0 the family
    // resolvedFamilies[n - 1]. The font database is asked once per name.
    std::mutex fontNumberMutex;
    std::map<std::string, int> fontNumbers;
    std::vector<std::string> resolvedFamilies;
    /// The last font drawn and its family, so that text in one font skips the
    /// lookup; guarded by osLock.
    std::string lastTextFont;
    std::string lastFamily;

    // The image list (gplatform-images.cpp): ids grow by one at every
    // openImage, stored as runs of one size, so that a loop opening one image
    // keeps a constant size.
    std::mutex imagesMutex;
    std::vector<ImageRun> imageRuns;
    int imageCount = 0;
    /// Decoded pixels within a byte budget, and the names drawn this frame.
    ImageCache imageCache{kImageCacheBudget, decodeThroughBackend};
    FrameImages frameImages;

    /// The back end drawn through when one other than the default is chosen
    /// (graphicsbackend.cpp).
    std::atomic<GraphicsBackend*> chosenBackend{nullptr};

    RasterFontRegistry rasterFonts;

    /// The image cache's decoder: the chosen back end's.
    static GDecodeStatus decodeThroughBackend(const std::string& path,
                                              std::shared_ptr<const GImageData>* image,
                                              std::string* problem);
};

}  // namespace nuvik::gplatform

namespace nuvik::graphics {

/// The graphics module's state.
gplatform::PlatformState& state();

}  // namespace nuvik::graphics
