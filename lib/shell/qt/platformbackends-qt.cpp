// platformbackends-qt: the desktop platform's table: every module's Qt back
// end, GStreamer's playback and the shell's steps on Qt.
#include "platformbackends-qt.h"

#include "consoleviewpriv-qt.h"
#include "ginput-qt.h"
#include "graphicsbackend-qt.h"
#include "guithread-qt.h"
#include "intervaltimer-qt.h"
#include "mainwrapperpriv.h"
#include "pictureatend.h"
#include "platformchoice.h"
#include "projectfonts-qt.h"
#include "soundbackend-gstreamer.h"
#include "windowinput-qt.h"

namespace nuvik {

namespace {

class QtShellPlatform final : public ShellPlatform {
  public:
    void useProjectFontsOnly() override { gbackend::useProjectFontsOnly(); }
    void reportStartFailuresInOneLine() override { platformchoice::reportStartFailuresInOneLine(); }
    void prepareGuiWithoutConsole() override {
        platformchoice::platformStarted();
        warmUpPainting();
        endWhenTheDisplayBreaks();
    }
    void runConsoleApplication(int argc, char** argv, void (*startProgram)()) override {
        customApplicationMain(argc, argv, startProgram);
    }
    void loadImageWritersAhead() override { pictureatend::loadImageWritersAhead(); }
    // The widget's input reaches the queue through the input translation.
    void connectWindowInput() override {
        setWindowInputSink({deliverMouseEvent, deliverKeyEvent, deliverFocusLoss});
    }
};

}  // namespace

PlatformBackends desktopPlatformBackends() {
    static auto& backend = *new QtShellPlatform;  // used until the process ends
    return {&qtGuiThreadBackend(),    &qtGraphicsBackend(), &qtConsoleViewBackend(),
            &gstreamerSoundBackend(), &qtTimerBackend(),    &backend};
}

}  // namespace nuvik
