// fontsahead-qt: the system's font configuration read on a helper thread
// while Qt starts, so that the first text Qt lays out finds it read.
#pragma once

namespace nuvik {

/// Starts reading fontconfig's configuration and font cache on a thread of
/// its own; call before making the application object. Qt's font database,
/// made later on the GUI thread, then finds them read: fontconfig reads them
/// once, whichever thread asks first. Only the first call does anything.
void readFontConfigurationAhead();

}  // namespace nuvik
