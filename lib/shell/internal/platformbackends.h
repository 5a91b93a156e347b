// platformbackends: every module's seam to the platform, filled once by the
// shell at start-up from the one table its back end gives.
#pragma once

namespace nuvik {

class ConsoleViewBackend;
class GraphicsBackend;
class GuiThreadBackend;
class SoundBackend;
class TimerBackend;

/// The shell's own steps that need the platform: its display, its
/// application object and its event loop.
class ShellPlatform {
  public:
    virtual ~ShellPlatform() = default;

    /// Before any thread starts, in a headless run: text is drawn with the
    /// project's fonts alone, so pictures are the same on every machine.
    virtual void useProjectFontsOnly() = 0;

    /// Before the application object is made: a platform that cannot start
    /// ends the process with one line on standard error and status 1.
    virtual void reportStartFailuresInOneLine() = 0;

    /// GUI thread, without the console, once the application object exists:
    /// start-up is over, painting is warmed up, and a broken display ends the process.
    virtual void prepareGuiWithoutConsole() = 0;

    /// Console mode: the application, its windows and its event loop, which
    /// runs `startProgram` on the GUI thread first; the process ends in it.
    virtual void runConsoleApplication(int argc, char** argv, void (*startProgram)()) = 0;

    /// Makes what writing an image file needs now, ahead of the save at exit.
    virtual void loadImageWritersAhead() = 0;

    /// Sends the graphics window's input to the event queue.
    virtual void connectWindowInput() = 0;
};

/// One platform's back ends, one for each module's seam.
struct PlatformBackends {
    GuiThreadBackend* guiThread;
    GraphicsBackend* graphics;
    ConsoleViewBackend* consoleView;
    SoundBackend* sound;
    TimerBackend* timers;
    ShellPlatform* shell;
};

/**
 * The platform's back ends (Qt and GStreamer, or the browser's), the one
 * seam the linker resolves: linked in (the shell's back end), or each
 * module's on-demand back end, which loads the platform module on first use
 * (platformloader.cpp).
 */
PlatformBackends platformBackends();

/// Sets every module's seam to `backends`.
void installBackends(const PlatformBackends& backends);

/// Sets every module's seam to the platform's back ends; once, before any
/// thread starts. The tests' support does it too, for programs without the shell.
void installPlatformBackends();

/// The shell's platform steps; until installPlatformBackends, a platform
/// without a display, application or event loop.
ShellPlatform& shellPlatform();

}  // namespace nuvik
