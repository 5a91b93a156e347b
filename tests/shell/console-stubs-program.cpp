// console-stubs-program: a console-mode program linked with the empty console
// settings beside the whole library. Exits 0 when both settings link and
// leave the console's font and size as they were, 1 when either changed it.
#include <QFont>
#include <QSize>
#include <QWidget>

#include <cstdlib>
#include <future>

#include "console.h"
#include "consoletextview-qt.h"
#include "consoleviewpriv-qt.h"
#include "guithread.h"

using namespace nuvik;

namespace {

struct ConsoleLook {
    bool shown = false;
    QFont font;
    QSize windowSize;
};

// Read on the GUI thread after everything handed to it before, so any change
// the settings had handed over would show by then.
ConsoleLook consoleLook() {
    std::promise<ConsoleLook> look;
    nuvik::runOnGuiThread([&look] {
        ConsoleLook seen;
        if (ConsoleTextView* view = consoleView()) {
            seen = {true, view->font(), view->window()->size()};
        }
        look.set_value(seen);
    });
    return look.get_future().get();
}

}  // namespace

int Main() {
    const ConsoleLook before = consoleLook();
    setConsoleSize(900, 700);
    setConsoleFont("Monaco-31");
    const ConsoleLook after = consoleLook();
    const bool unchanged =
        before.shown && after.font == before.font && after.windowSize == before.windowSize;
    // Ends here: the shell would otherwise wait for Return in the console.
    std::_Exit(unchanged ? 0 : 1);
}
