// windowevents-qt: joins the graphics window's input and the event queue's
// waits, which sit in modules that cannot see each other.
#include "eventhooks.h"
#include "ginput-qt.h"
#include "gwindow.h"
#include "shell.h"
#include "windowinput-qt.h"

namespace {

GWindow* theCurrentWindow() {
    return currentWindow;
}

}  // namespace

void nuvik::connectWindowToEvents() {
    setWindowInputSink({deliverMouseEvent, deliverKeyEvent, deliverFocusLoss});
    setEventWindowHooks(theCurrentWindow, repaint);
}
