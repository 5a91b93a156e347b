// soundheader: the format chunk of a RIFF WAVE file and the AIFF signature,
// found among a file's first bytes.
#include "soundheader.h"

namespace nuvik {

namespace {

constexpr uint16_t kExtensibleTag = 0xFFFE;
constexpr uint16_t kALawTag = 6;
constexpr uint16_t kMuLawTag = 7;
// The extensible subformat is a GUID whose first two bytes are the plain tag
// and whose remaining 14 bytes are fixed.
constexpr std::string_view kSubformatTail{
    "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14};
constexpr size_t kSubformatOffset = 24;  // within the format chunk's data

uint32_t littleEndian(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

}  // namespace

std::optional<WavTagFix> compandedExtensibleTag(std::string_view head) {
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return {};
    size_t chunk = 12;
    while (chunk + 8 <= head.size()) {
        uint64_t size = littleEndian(head, chunk + 4, 4);
        size_t data = chunk + 8;
        if (head.substr(chunk, 4) == "fmt ") {
            if (size < kSubformatOffset + 16 || data + kSubformatOffset + 16 > head.size())
                return {};
            if (littleEndian(head, data, 2) != kExtensibleTag) return {};
            auto tag = static_cast<uint16_t>(littleEndian(head, data + kSubformatOffset, 2));
            if (head.substr(data + kSubformatOffset + 2, 14) != kSubformatTail) return {};
            if (tag != kMuLawTag && tag != kALawTag) return {};
            return WavTagFix{data, tag};
        }
        chunk = data + size + (size % 2);  // chunks are padded to an even length
    }
    return {};
}

bool isAiff(std::string_view head) {
    return head.size() >= 12 && head.substr(0, 4) == "FORM" &&
           (head.substr(8, 4) == "AIFF" || head.substr(8, 4) == "AIFC");
}

}  // namespace nuvik
