// soundbackend: the seam between the sound unit's portable logic and its audio back end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "soundseam.h"

namespace nuvik {

/// What became of one attempt to play a file.
struct PlayOutcome {
    enum Kind {
        PLAYED,           ///< the file played to its end
        NOT_MEDIA_FILE,   ///< the file could not be opened or decoded as media; `code` and
                          ///< `detail` say why
        NO_AUDIO,         ///< a media file without a playable audio stream
        PLAYBACK_FAILED,  ///< the audio output or the audio system failed; `detail` says why
    };
    Kind kind = PLAYED;
    int code = 0;  ///< the back end's error code, for NOT_MEDIA_FILE
    /// What went wrong: for PLAYBACK_FAILED; for NOT_MEDIA_FILE, what is wrong
    /// with the file in a learner's words ("no decoder is installed for its
    /// audio format"), or empty.
    std::string detail;
};

/// A sound that plays beside the program. Destroying it stops it and frees
/// what it holds; its end is no longer reported after that.
class PlayingSound {
  public:
    virtual ~PlayingSound() = default;
};

/// An audio system that plays files, to their end or beside the caller.
class SoundBackend {
  public:
    virtual ~SoundBackend() = default;

    /// Starts the audio system. Returns true, or false with its error code in
    /// `*code` and what it said, if anything, in `*detail`.
    virtual bool start(int* code, std::string* detail) = 0;

    /// True when the started audio system has what it needs to play files.
    virtual bool canPlay() = 0;

    /// Plays the file at `path` and returns only when it has ended or failed.
    virtual PlayOutcome play(const std::string& path) = 0;

    /// Starts the file at `path` and returns once it plays, with the sound in
    /// `*sound`; or, when it cannot start, the outcome that says why. `onEnd`
    /// is called once, on any thread, when the started sound has ended or
    /// failed; it must not destroy the sound itself.
    virtual PlayOutcome startPlaying(const std::string& path, std::function<void()> onEnd,
                                     std::unique_ptr<PlayingSound>* sound) = 0;

    /// True when sounds reach an audio device; false when they play silently,
    /// each for its length, because none can be opened.
    virtual bool hasAudioDevice() = 0;
};

}  // namespace nuvik
