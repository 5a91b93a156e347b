// soundlog: the sound module's log, where the audio libraries' own messages
// go instead of the program's standard error.
#pragma once

#include <string_view>

namespace nuvik {

/// The environment variable naming the file the log is appended to; without
/// it the log's lines are dropped.
inline constexpr const char* kSoundLogVariable = "NUVIK_SOUND_LOG";

/// Appends one line, "`source`: `text`", to the log; a line end at the end of
/// `text` is dropped. Safe to call from any thread.
void logSoundMessage(std::string_view source, std::string_view text);

}  // namespace nuvik
