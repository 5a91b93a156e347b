// soundheader: what the first bytes of a sound file say about reading it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nuvik {

/// Where a WAV file's format tag lies, and the tag to read it with instead.
struct WavTagFix {
    uint64_t offset;  ///< byte offset of the 16-bit format tag in the file
    uint16_t tag;     ///< the plain tag the extensible format stands for
};

/**
 * For a WAVE_FORMAT_EXTENSIBLE file whose subformat is µ-law or A-law, the
 * plain tag (7 or 6) to put in place of the extensible one, so that the file
 * is parsed as the companded format it is; nothing for any other file.
 * `head` is the start of the file (the format chunk must lie in it).
 */
std::optional<WavTagFix> compandedExtensibleTag(std::string_view head);

/// True when `head`, the start of a file, is that of an AIFF or AIFF-C file.
bool isAiff(std::string_view head);

}  // namespace nuvik
