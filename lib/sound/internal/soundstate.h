// soundstate: the sound module's process-wide state in one place: the switch,
// the audio system's start, the back end, the sounds started beside the
// program and the log's lock.
#pragma once

#include <mutex>

#include "soundbackend.h"
#include "startedsounds.h"

namespace nuvik::sound {

/// Made on first use and never destroyed, as every module's state is: the
/// streaming threads and the threads that free ended sounds may still be at
/// work while the program thread runs the process's exit.
struct SoundState {
    // sound.cpp, program thread.
    bool soundsOn = true;
    /// Set once the audio system has started; a failed start tries again.
    bool initialized = false;
    /// The back end the shell or a test set; null: the null back end.
    SoundBackend* backend = nullptr;

    /// The sounds started beside the program (startedsounds.cpp).
    StartedSounds startedSounds;

    /// One writer of the sound log at a time, so that lines from streaming
    /// threads never interleave (soundlog.cpp).
    std::mutex logWriting;
};

/// The sound module's state.
SoundState& state();

}  // namespace nuvik::sound
