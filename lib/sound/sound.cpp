// sound: the switch, the one-time start of the audio system, the lookup of
// named sounds and their messages; the playing itself is the back end's
// (soundbackend.h), and the sounds started beside the program are held by
// startedsounds.h.
#include "sound.h"

#include "error.h"
#include "filelookup.h"  // getFSSpec
#include "soundbackend.h"
#include "soundstate.h"
#include "startedsounds.h"
#include "strlib.h"

#include <iostream>

nuvik::sound::SoundState& nuvik::sound::state() {
    static SoundState& s = *new SoundState;
    return s;
}

namespace {

using nuvik::sound::state;

nuvik::SoundBackend& currentBackend() {
    return state().backend != nullptr ? *state().backend : nuvik::gstreamerSoundBackend();
}

// GStreamer can only say whether it has its playback element once it has
// started, so the start comes before that check; a failure leaves
// `initialized` false and the next call tries again. A machine without an
// audio device says so here, once, and then plays silently.
void startAudioOnce() {
    if (state().initialized) return;
    int code = 0;
    std::string detail;
    if (!currentBackend().start(&code, &detail)) {
        error("Unable to initialize GStreamer. error: " + integerToString(code) +
              (detail.empty() ? "" : " (" + detail + ")"));
    }
    if (!currentBackend().canPlay()) error("You must have GStreamer to play sounds");
    state().initialized = true;
    if (!currentBackend().hasAudioDevice())
        std::cerr << "Sounds are silent: no audio device" << std::endl;
}

// The path of the named sound, after the audio system has started.
std::string soundPath(const std::string& name) {
    startAudioOnce();
    std::string path;
    if (getFSSpec("Sounds", name, &path) != 0) {
        error("Cannot find sound named " + name +
              ".  Make sure that it exists and is in the Sounds folder.");
    }
    return path;
}

// Reports a failed outcome of `operation` on the sound `name`.
void reportOutcome(const char* operation, const std::string& name,
                   const nuvik::PlayOutcome& outcome) {
    switch (outcome.kind) {
        case nuvik::PlayOutcome::PLAYED:
            return;
        case nuvik::PlayOutcome::NOT_MEDIA_FILE:
            error("Not a sound file: " + name + ". error: " + integerToString(outcome.code));
        case nuvik::PlayOutcome::NO_AUDIO:
            error("Not a wave file: " + name);
        case nuvik::PlayOutcome::PLAYBACK_FAILED:
            error(std::string(operation) + ": Cannot play " + name + ": " + outcome.detail);
    }
}

}  // namespace

namespace nuvik {

void setSoundBackend(SoundBackend* replacement) {
    startedSounds().stopAll();
    state().backend = replacement;
    state().initialized = false;
}

}  // namespace nuvik

void setSoundOn(bool on) {
    state().soundsOn = on;
    if (!on) stopNamedSounds();
}

void playNamedSound(std::string name) {
    if (!state().soundsOn) return;
    std::string path = soundPath(name);
    reportOutcome("playNamedSound", name, currentBackend().play(path));
}

void startNamedSound(std::string name) {
    if (!state().soundsOn) return;
    std::string path = soundPath(name);
    nuvik::StartedSounds& sounds = nuvik::startedSounds();
    uint64_t id = sounds.reserve();
    std::unique_ptr<nuvik::PlayingSound> sound;
    nuvik::PlayOutcome outcome = currentBackend().startPlaying(
        path, [&sounds, id] { sounds.ended(id); }, &sound);
    if (outcome.kind != nuvik::PlayOutcome::PLAYED || sound == nullptr) {
        sounds.cancel(id);
        reportOutcome("startNamedSound", name, outcome);
        return;
    }
    sounds.add(id, std::move(sound));
}

void stopNamedSounds() {
    nuvik::startedSounds().stopAll();
}
