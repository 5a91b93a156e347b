// graphicsseam: the graphics back end's seam, which the shell sets at start-up.
#pragma once

namespace nuvik {

/// The drawing back end (gbackend.h): the buffer and the window, the screen,
/// fonts, image decoding and the GUI thread's hand-off.
class GraphicsBackend;

/**
 * The back end without a window system: it makes no window (initGraphics
 * says the program did not start through the shell), measures and decodes
 * nothing, and hands GUI work to the GUI thread's seam.
 */
GraphicsBackend& nullGraphicsBackend();

/// The back end that loads the platform's (platformloading.h) at its first
/// use and hands every call to it.
GraphicsBackend& onDemandGraphicsBackend();

/// Makes the graphics logic draw through `backend`, which must outlive its
/// use; nullptr restores the null back end. Set before the window is made.
void setGraphicsBackend(GraphicsBackend* backend);

}  // namespace nuvik
