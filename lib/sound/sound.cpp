// sound: the switch, the one-time start of the audio system, the lookup of
// named sounds and their messages; the playing itself is the back end's
// (soundbackend.h), and the sounds started beside the program are held by
// startedsounds.h.
#include "sound.h"

#include "error.h"
#include "filelookup.h"  // getFSSpec
#include "platformloading.h"
#include "soundbackend.h"
#include "soundstate.h"
#include "startedsounds.h"
#include "strlib.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

nuvik::sound::SoundState& nuvik::sound::state() {
    static SoundState& s = *new SoundState;
    return s;
}

namespace {

using nuvik::sound::state;

nuvik::SoundBackend& currentBackend() {
    return state().backend != nullptr ? *state().backend : nuvik::nullSoundBackend();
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

// The path of the named sound, after the audio system has started: in
// "Sounds", or else a path from the working folder ("Sounds/boing.wav"), or
// an absolute path as it stands, as images are found.
std::string soundPath(const std::string& name) {
    startAudioOnce();
    std::string path;
    if (getFSSpec("Sounds", name, &path) != 0 && getFSSpec(".", name, &path) != 0 &&
        !(name.starts_with('/') && getFSSpec("", name.substr(1), &path) == 0)) {
        error("Cannot find sound named " + name +
              ".  Make sure that it exists and is in the Sounds folder. Looked in " +
              folderList({"Sounds", "."}) + ".");
    }
    return path;
}

// What is wrong with a file that could not be played as media, in plain
// words: what the file itself shows first, then what the back end found.
std::string whatIsWrong(const std::string& path, const nuvik::PlayOutcome& outcome) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
        if (!S_ISREG(info.st_mode)) return "it is not a regular file but a FIFO or a device";
        if (info.st_size == 0) return "the file is empty";
    }
    if (::access(path.c_str(), R_OK) != 0) {
        return std::string("it cannot be read: ") + std::strerror(errno);
    }
    if (!outcome.detail.empty()) return outcome.detail;
    return "its contents are in no sound format the installed decoders read";
}

// Reports a failed outcome of `operation` on the sound `name` at `path`.
void reportOutcome(const char* operation, const std::string& name, const std::string& path,
                   const nuvik::PlayOutcome& outcome) {
    switch (outcome.kind) {
        case nuvik::PlayOutcome::PLAYED:
            return;
        case nuvik::PlayOutcome::NOT_MEDIA_FILE:
            error("Not a sound file: " + name + " (" + whatIsWrong(path, outcome) + ")");
        case nuvik::PlayOutcome::NO_AUDIO:
            error("Not a wave file: " + name);
        case nuvik::PlayOutcome::PLAYBACK_FAILED:
            error(std::string(operation) + ": Cannot play " + name + ": " + outcome.detail);
    }
}

}  // namespace

namespace nuvik {

namespace {

class NullSoundBackend final : public SoundBackend {
  public:
    bool start(int* code, std::string* detail) override {
        *code = 0;
        *detail = "no audio back end: the program did not start through the library's entry";
        return false;
    }
    bool canPlay() override { return false; }
    PlayOutcome play(const std::string&) override { return unplayed(); }
    PlayOutcome startPlaying(const std::string&, std::function<void()>,
                             std::unique_ptr<PlayingSound>*) override {
        return unplayed();
    }
    bool hasAudioDevice() override { return false; }

  private:
    static PlayOutcome unplayed() { return {PlayOutcome::PLAYBACK_FAILED, 0, "no audio back end"}; }
};

// Every call loads the platform, whose back end then stands in the seam.
class OnDemandSoundBackend final : public SoundBackend {
  public:
    bool start(int* code, std::string* detail) override { return loaded().start(code, detail); }
    bool canPlay() override { return loaded().canPlay(); }
    PlayOutcome play(const std::string& path) override { return loaded().play(path); }
    PlayOutcome startPlaying(const std::string& path, std::function<void()> onEnd,
                             std::unique_ptr<PlayingSound>* sound) override {
        return loaded().startPlaying(path, std::move(onEnd), sound);
    }
    bool hasAudioDevice() override { return loaded().hasAudioDevice(); }

  private:
    static SoundBackend& loaded() {
        loadPlatform();
        return currentBackend();
    }
};

}  // namespace

SoundBackend& onDemandSoundBackend() {
    static auto& backend = *new OnDemandSoundBackend;  // used until the process ends
    return backend;
}

SoundBackend& nullSoundBackend() {
    static auto& backend = *new NullSoundBackend;  // used until the process ends
    return backend;
}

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
    reportOutcome("playNamedSound", name, path, currentBackend().play(path));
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
        reportOutcome("startNamedSound", name, path, outcome);
        return;
    }
    sounds.add(id, std::move(sound));
}

void stopNamedSounds() {
    nuvik::startedSounds().stopAll();
}
