// ginput-qt: Qt mouse and key input for the event queue.
// Temporary bodies until the event queue lands.
#include "ginput-qt.h"

namespace nuvik {

void deliverMouseEvent(QWidget*, QMouseEvent*) {}
void deliverKeyEvent(QKeyEvent*) {}

}  // namespace nuvik
