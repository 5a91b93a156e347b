// sound: the switch, the one-time start of the audio system and the lookup of
// named sounds; the playing itself is the back end's (soundbackend.h).
#include "sound.h"

#include "error.h"
#include "filelookup.h"  // getFSSpec
#include "soundbackend.h"
#include "strlib.h"

namespace {

bool soundsOn = true;
bool initialized = false;
nuvik::SoundBackend* backend = nullptr;

nuvik::SoundBackend& currentBackend() {
    return backend != nullptr ? *backend : nuvik::gstreamerSoundBackend();
}

// GStreamer can only say whether it has its playback element once it has
// started, so the start comes before that check; a failure leaves
// `initialized` false and the next call tries again.
void startAudioOnce() {
    if (initialized) return;
    int code = 0;
    std::string detail;
    if (!currentBackend().start(&code, &detail)) {
        error("Unable to initialize GStreamer. error: " + integerToString(code) +
              (detail.empty() ? "" : " (" + detail + ")"));
    }
    if (!currentBackend().canPlay()) error("You must have GStreamer to play sounds");
    initialized = true;
}

}  // namespace

namespace nuvik {

void setSoundBackend(SoundBackend* replacement) {
    backend = replacement;
    initialized = false;
}

}  // namespace nuvik

void setSoundOn(bool on) {
    soundsOn = on;
}

void playNamedSound(std::string name) {
    if (!soundsOn) return;
    startAudioOnce();
    std::string path;
    if (getFSSpec("Sounds", name, &path) != 0) {
        error("Cannot find sound named " + name +
              ".  Make sure that it exists and is in the Sounds folder.");
    }
    nuvik::PlayOutcome outcome = currentBackend().play(path);
    switch (outcome.kind) {
        case nuvik::PlayOutcome::PLAYED:
            return;
        case nuvik::PlayOutcome::NOT_MEDIA_FILE:
            error("Not a sound file: " + name + ". error: " + integerToString(outcome.code));
        case nuvik::PlayOutcome::NO_AUDIO:
            error("Not a wave file: " + name);
        case nuvik::PlayOutcome::PLAYBACK_FAILED:
            error("playNamedSound: Cannot play " + name + ": " + outcome.detail);
    }
}
