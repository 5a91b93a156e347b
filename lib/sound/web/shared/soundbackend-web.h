// soundbackend-web: playback through the page's Web Audio, for the shell to set.
#pragma once

#include "soundseam.h"

namespace nuvik {

/// The back end that plays through the page's Web Audio.
SoundBackend& webSoundBackend();

}  // namespace nuvik
