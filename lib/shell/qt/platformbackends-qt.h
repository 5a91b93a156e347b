// platformbackends-qt: the desktop platform's table, for the two ways a
// program reaches it: linked in, or loaded with the platform module.
#pragma once

#include "platformbackends.h"

namespace nuvik {

/// Every module's Qt back end, GStreamer's playback and the shell's steps on Qt.
PlatformBackends desktopPlatformBackends();

}  // namespace nuvik
