// console-utf8 fuzz target: arbitrary bytes through the console's stateful UTF-8 decoder,
// whole and cut into pieces at arbitrary places, against an independent reference.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz-support.h"
#include "utf8decoder.h"

namespace {

// The reference: a valid sequence gives its code point; every other byte stands for
// itself (U+0000 to U+00FF). Control characters, CR among them, pass through
// for the terminal reading that follows the decoder.
std::u32string referenceDecode(const std::string& bytes) {
    std::u32string codePoints;
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        std::size_t left = bytes.size() - i;
        char32_t c = b(0);
        std::size_t length = 1;
        auto cont = [&](std::size_t k) { return k < left && b(k) >= 0x80 && b(k) <= 0xBF; };
        if (c >= 0xC2 && c <= 0xDF && cont(1)) {
            length = 2;
            c = ((c & 0x1F) << 6) | (b(1) & 0x3F);
        } else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
            char32_t v = ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
            if (v >= 0x800 && !(v >= 0xD800 && v <= 0xDFFF)) c = v, length = 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            char32_t v =
                ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
            if (v >= 0x10000 && v <= 0x10FFFF) c = v, length = 4;
        }
        i += length;
        codePoints.push_back(c);
    }
    return codePoints;
}

std::u16string toUtf16(const std::u32string& codePoints) {
    std::u16string text;
    for (char32_t c : codePoints) {
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return text;
}

std::u16string decodeInPieces(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    nuvik::Utf8Decoder decoder;
    std::u16string text;
    std::size_t start = 0;
    for (std::size_t cut : cuts) {
        decoder.decode(bytes.data() + start, cut - start, text);
        start = cut;
    }
    decoder.decode(bytes.data() + start, bytes.size() - start, text);
    decoder.finish(text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks how the rest is cut into the pieces a pipe may deliver.
    if (size == 0) return 0;
    unsigned pattern = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::u16string expected = toUtf16(referenceDecode(bytes));
    FUZZ_CHECK(decodeInPieces(bytes, {}) == expected);

    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < bytes.size(); i++)
        everyByte.push_back(i);
    FUZZ_CHECK(decodeInPieces(bytes, everyByte) == expected);

    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < bytes.size(); i++)
        if ((pattern >> (i % 8)) & 1) cuts.push_back(i);
    FUZZ_CHECK(decodeInPieces(bytes, cuts) == expected);
    return 0;
}
