// ginput-qt: turns the graphics widget's Qt input into queued events.
// Called on the GUI thread by the graphics window's widget.
#pragma once

class QWidget;
class QMouseEvent;
class QKeyEvent;

namespace nuvik {

// A press, release, move or drag over the widget's content area.
void deliverMouseEvent(QWidget* content, QMouseEvent* event);

// A key press or release while the graphics window has the focus.
void deliverKeyEvent(QKeyEvent* event);

// The graphics window lost the keyboard focus: its keys' releases go elsewhere.
void deliverFocusLoss();

}  // namespace nuvik
