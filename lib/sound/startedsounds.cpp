// startedsounds: the sounds playing beside the program, held by id, and the
// thread that frees each once it has ended.
#include "startedsounds.h"

#include "soundstate.h"

#include <thread>
#include <utility>
#include <vector>

namespace nuvik {

uint64_t StartedSounds::reserve() {
    std::lock_guard<std::mutex> guard(lock);
    if (!freeingThreadStarted) startFreeingThread();
    uint64_t id = nextId++;
    sounds.emplace(id, Entry{});
    return id;
}

void StartedSounds::add(uint64_t id, std::unique_ptr<PlayingSound> sound) {
    std::unique_ptr<PlayingSound> stopped;  // freed after the lock is let go
    {
        std::lock_guard<std::mutex> guard(lock);
        auto entry = sounds.find(id);
        if (entry == sounds.end()) return;  // stopped meanwhile: `sound` goes with this call
        if (entry->second.ended) {
            sounds.erase(entry);
            return;
        }
        entry->second.sound = std::move(sound);
        if (sounds.size() > kMaxPlaying) {
            auto oldest = sounds.begin();
            while (oldest->second.sound == nullptr)  // reserved and still starting
                ++oldest;
            stopped = std::move(oldest->second.sound);
            sounds.erase(oldest);
        }
    }
}

void StartedSounds::cancel(uint64_t id) {
    std::lock_guard<std::mutex> guard(lock);
    sounds.erase(id);
}

void StartedSounds::ended(uint64_t id) {
    {
        std::lock_guard<std::mutex> guard(lock);
        endedIds.push_back(id);
    }
    endedSignal.notify_one();
}

void StartedSounds::stopAll() {
    std::vector<std::unique_ptr<PlayingSound>> stopped;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto entry = sounds.begin(); entry != sounds.end();) {
            if (entry->second.sound == nullptr) {
                ++entry;  // still starting on another thread: it stays
                continue;
            }
            stopped.push_back(std::move(entry->second.sound));
            entry = sounds.erase(entry);
        }
    }
}  // each sound stops here, outside the lock, which its end report takes

size_t StartedSounds::held() {
    std::lock_guard<std::mutex> guard(lock);
    return sounds.size();
}

// Frees the sounds that ended, one by one, without the lock: stopping a sound
// waits for its threads, which may be reporting another end meanwhile.
void StartedSounds::freeEnded() {
    while (true) {
        std::unique_ptr<PlayingSound> finished;
        {
            std::unique_lock<std::mutex> guard(lock);
            endedSignal.wait(guard, [this] { return !endedIds.empty(); });
            uint64_t id = endedIds.front();
            endedIds.pop_front();
            auto entry = sounds.find(id);
            if (entry == sounds.end()) continue;  // stopped already
            if (entry->second.sound == nullptr) {
                entry->second.ended = true;  // ended before it was added
                continue;
            }
            finished = std::move(entry->second.sound);
            sounds.erase(entry);
        }
    }
}

void StartedSounds::startFreeingThread() {
    freeingThreadStarted = true;
    std::thread([this] { freeEnded(); }).detach();
}

StartedSounds& startedSounds() {
    return sound::state().startedSounds;
}

}  // namespace nuvik
