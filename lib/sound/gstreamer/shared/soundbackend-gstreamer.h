// soundbackend-gstreamer: playback through GStreamer, for the shell to set.
#pragma once

#include "soundseam.h"

namespace nuvik {

/// The back end that plays through GStreamer.
SoundBackend& gstreamerSoundBackend();

}  // namespace nuvik
