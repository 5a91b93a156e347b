// sound-web: named sounds through the page's Web Audio. The page's script
// decodes the file from the page's file system and plays it on the main
// thread, reporting each sound's start and end here; the program thread waits
// only in playNamedSound, for the end of its sound.
#include <emscripten/em_asm.h>  // the page's audio, on the main thread

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "guithread.h"
#include "soundbackend-web.h"
#include "soundbackend.h"

namespace nuvik {

namespace {

// What the page reports of a sound: it plays, it has ended, or it could not
// be decoded.
enum PageReport { STARTED = 0, ENDED = 1, UNDECODABLE = 2 };

struct PageSound {
    bool started = false;
    bool ended = false;
    bool undecodable = false;
    std::function<void()> onEnd;
};

// The sounds the page plays, by token. Its own lock; never destroyed.
struct PageSounds {
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::uint32_t, PageSound> byToken;
    std::uint32_t lastToken = 0;
};

PageSounds& sounds() {
    static PageSounds& all = *new PageSounds;
    return all;
}

std::uint32_t startOnPage(const std::string& path, std::function<void()> onEnd) {
    std::uint32_t token;
    {
        std::lock_guard<std::mutex> hold(sounds().lock);
        token = ++sounds().lastToken;
        sounds().byToken[token].onEnd = std::move(onEnd);
    }
    runOnGuiThread([token, path] {
        // clang-format off
        EM_ASM({ Module.nuvik.playSound($0, UTF8ToString($1)); }, token, path.c_str());
        // clang-format on
    });
    return token;
}

// Waits until the sound has started (or failed), or, with `untilEnd`, ended.
PlayOutcome awaitSound(std::uint32_t token, bool untilEnd) {
    std::unique_lock<std::mutex> hold(sounds().lock);
    PageSound& sound = sounds().byToken[token];
    sounds().changed.wait(
        hold, [&] { return sound.undecodable || sound.ended || (!untilEnd && sound.started); });
    PlayOutcome outcome;
    if (sound.undecodable) outcome.kind = PlayOutcome::NOT_MEDIA_FILE;
    if (untilEnd || sound.undecodable) sounds().byToken.erase(token);
    return outcome;
}

void stopOnPage(std::uint32_t token) {
    {
        std::lock_guard<std::mutex> hold(sounds().lock);
        sounds().byToken.erase(token);  // its end is no longer reported
    }
    runOnGuiThread([token] {
        // clang-format off
        EM_ASM({ Module.nuvik.stopSound($0); }, token);
        // clang-format on
    });
}

class PagePlayingSound final : public PlayingSound {
  public:
    explicit PagePlayingSound(std::uint32_t token) : token(token) {}
    ~PagePlayingSound() override { stopOnPage(token); }

  private:
    std::uint32_t token;
};

class WebSoundBackend final : public SoundBackend {
  public:
    bool start(int*, std::string*) override { return true; }
    bool canPlay() override { return true; }

    PlayOutcome play(const std::string& path) override {
        return awaitSound(startOnPage(path, nullptr), true);
    }

    PlayOutcome startPlaying(const std::string& path, std::function<void()> onEnd,
                             std::unique_ptr<PlayingSound>* sound) override {
        const std::uint32_t token = startOnPage(path, std::move(onEnd));
        PlayOutcome outcome = awaitSound(token, false);
        if (outcome.kind == PlayOutcome::PLAYED) *sound = std::make_unique<PagePlayingSound>(token);
        return outcome;
    }

    // The page plays silently where the browser has no audio output.
    bool hasAudioDevice() override { return true; }
};

}  // namespace

SoundBackend& webSoundBackend() {
    static SoundBackend& backend = *new WebSoundBackend;  // used until the process ends
    return backend;
}

}  // namespace nuvik

/// Main thread: the page reports that sound `token` started (0), ended (1)
/// or could not be decoded (2).
extern "C" void nuvik_web_sound_ended(unsigned token, int report) {
    using namespace nuvik;
    std::function<void()> onEnd;
    {
        std::lock_guard<std::mutex> hold(sounds().lock);
        auto found = sounds().byToken.find(token);
        if (found == sounds().byToken.end()) return;
        PageSound& sound = found->second;
        sound.started = true;
        if (report == ENDED) sound.ended = true;
        if (report == UNDECODABLE) sound.undecodable = true;
        if (report == ENDED) onEnd = std::move(sound.onEnd);
    }
    sounds().changed.notify_all();
    if (onEnd) onEnd();
}
