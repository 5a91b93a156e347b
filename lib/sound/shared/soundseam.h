// soundseam: the audio back end's seam, which the shell sets at start-up.
#pragma once

namespace nuvik {

/// An audio system that plays files (soundbackend.h).
class SoundBackend;

/// The back end without an audio system: its start fails, saying so.
SoundBackend& nullSoundBackend();

/// The back end that loads the platform's (platformloading.h) when the
/// audio system first starts and hands every call to it.
SoundBackend& onDemandSoundBackend();

/// Makes the sound unit play through `backend`, which must outlive its use,
/// and start it afresh at the next call; nullptr restores the null back end.
void setSoundBackend(SoundBackend* backend);

}  // namespace nuvik
