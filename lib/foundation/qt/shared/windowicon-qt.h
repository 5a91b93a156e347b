// windowicon-qt: the icon every window of the program shows.
#pragma once

class QWidget;

namespace nuvik {

/// Gives `window` the program's icon: the hicolor theme's PNG files named as the
/// program's executable where they are installed, else the library's own. Call on
/// the GUI thread.
void setProgramIcon(QWidget& window);

}  // namespace nuvik
