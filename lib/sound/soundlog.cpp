// soundlog: lines appended to the file that NUVIK_SOUND_LOG names, if any.
#include "soundlog.h"

#include "soundstate.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace nuvik {

void logSoundMessage(std::string_view source, std::string_view text) {
    const char* path = std::getenv(kSoundLogVariable);
    if (path == nullptr || *path == '\0') return;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    std::string line = std::string(source) + ": " + std::string(text) + "\n";
    // One writer at a time, so that lines from streaming threads never interleave.
    std::lock_guard<std::mutex> lock(sound::state().logWriting);
    if (FILE* log = std::fopen(path, "a")) {
        std::fwrite(line.data(), 1, line.size(), log);
        std::fclose(log);
    }
}

}  // namespace nuvik
