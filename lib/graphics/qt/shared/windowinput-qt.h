// windowinput-qt: where the graphics window's widget sends its mouse and key
// input; the module that queues events registers it at start-up.
#pragma once

class QWidget;
class QMouseEvent;
class QKeyEvent;

namespace nuvik {

/// The receivers of the widget's input, called on the GUI thread.
struct WindowInputSink {
    /// A press, release or move over the widget `content`.
    void (*mouse)(QWidget* content, QMouseEvent* event) = nullptr;
    /// A key press or release while the window has the focus.
    void (*key)(QKeyEvent* event) = nullptr;
    /// The window lost the keyboard focus.
    void (*focusLoss)() = nullptr;
};

/// Installs where input goes; until then the window drops its input.
void setWindowInputSink(WindowInputSink sink);

}  // namespace nuvik
