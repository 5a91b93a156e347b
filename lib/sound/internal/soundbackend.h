// soundbackend: the seam between the sound unit's portable logic and its audio back end.
#pragma once

#include <string>

namespace nuvik {

/// What became of one attempt to play a file.
struct PlayOutcome {
    enum Kind {
        PLAYED,           ///< the file played to its end
        NOT_MEDIA_FILE,   ///< the file could not be opened or decoded as media; `code` says why
        NO_AUDIO,         ///< a media file without a playable audio stream
        PLAYBACK_FAILED,  ///< the audio output or the audio system failed; `detail` says why
    };
    Kind kind = PLAYED;
    int code = 0;        ///< the back end's error code, for NOT_MEDIA_FILE
    std::string detail;  ///< what went wrong, for PLAYBACK_FAILED
};

/// An audio system that plays files to their end.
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
};

/// The back end that plays through GStreamer.
SoundBackend& gstreamerSoundBackend();

/// Makes the sound unit play through `backend`, which must outlive its use,
/// and start it afresh at the next call; nullptr restores GStreamer. For tests.
void setSoundBackend(SoundBackend* backend);

}  // namespace nuvik
