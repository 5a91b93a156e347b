// startedsounds: the sounds playing beside the program, and the thread that
// frees each once it has ended.
#pragma once

#include "soundbackend.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace nuvik {

/// The started sounds of the process. A sound is reserved before it starts
/// (so that its end, which may come at once, has somewhere to go), then
/// added; an ended sound is freed on a thread of its own, never on the
/// thread that reports the end.
class StartedSounds {
  public:
    /// At most this many play at once; a further start stops the oldest.
    static constexpr size_t kMaxPlaying = 32;

    StartedSounds() = default;
    StartedSounds(const StartedSounds&) = delete;
    StartedSounds& operator=(const StartedSounds&) = delete;

    /// A new sound's id, for its end to be reported by.
    uint64_t reserve();

    /// Holds the started `sound` of `id`; frees it at once if it has already
    /// ended, and stops the oldest when more than kMaxPlaying would play.
    void add(uint64_t id, std::unique_ptr<PlayingSound> sound);

    /// Gives up the reservation of a sound that did not start.
    void cancel(uint64_t id);

    /// Reports that the sound of `id` has ended; any thread may call it.
    void ended(uint64_t id);

    /// Stops and frees every sound.
    void stopAll();

    /// How many sounds are held: playing, or ended and not yet freed.
    size_t held();

  private:
    struct Entry {
        std::unique_ptr<PlayingSound> sound;
        bool ended = false;
    };

    void freeEnded();
    void startFreeingThread();

    std::mutex lock;
    std::condition_variable endedSignal;
    std::map<uint64_t, Entry> sounds;  // in the order they started
    std::deque<uint64_t> endedIds;
    uint64_t nextId = 1;
    bool freeingThreadStarted = false;
};

/// The process's started sounds, made at first use and never freed, as the
/// thread that frees ended sounds runs until the process ends.
StartedSounds& startedSounds();

}  // namespace nuvik
