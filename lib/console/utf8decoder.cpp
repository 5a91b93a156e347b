// utf8decoder: stateful UTF-8 decoding for the console's pipes.
#include "utf8decoder.h"

namespace nuvik {

namespace {

// Length of the sequence a lead byte starts, 0 when it cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether byte may stand second after lead; the narrower ranges exclude
// overlong forms, surrogates and code points beyond U+10FFFF.
bool validSecondByte(unsigned char lead, unsigned char byte) {
    switch (lead) {
        case 0xE0:
            return byte >= 0xA0 && byte <= 0xBF;
        case 0xED:
            return byte >= 0x80 && byte <= 0x9F;
        case 0xF0:
            return byte >= 0x90 && byte <= 0xBF;
        case 0xF4:
            return byte >= 0x80 && byte <= 0x8F;
        default:
            return byte >= 0x80 && byte <= 0xBF;
    }
}

// A byte that stands for itself.
bool isPlainAscii(unsigned char byte) {
    return byte < 0x80;
}

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

char32_t assemble(const unsigned char* bytes, int length) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = bytes[0] & kLeadMask[length];
    for (int i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    return codePoint;
}

}  // namespace

void Utf8Decoder::decode(const char* bytes, std::size_t count, std::u16string& out) {
    out.reserve(out.size() + count);
    std::size_t i = 0;
    while (i < count) {
        // Runs of ASCII between sequences need no state: they are copied as they are.
        if (pendingCount_ == 0) {
            const std::size_t runStart = i;
            while (i < count && isPlainAscii(static_cast<unsigned char>(bytes[i])))
                ++i;
            out.append(bytes + runStart, bytes + i);
            if (i == count) break;
        }
        decodeByte(static_cast<unsigned char>(bytes[i++]), out);
    }
}

void Utf8Decoder::finish(std::u16string& out) {
    emitPendingAsBytes(out);
}

void Utf8Decoder::decodeByte(unsigned char byte, std::u16string& out) {
    if (pendingCount_ > 0) {
        bool fits = pendingCount_ == 1 ? validSecondByte(pending_[0], byte) : isContinuation(byte);
        if (fits) {
            pending_[pendingCount_++] = byte;
            if (pendingCount_ == expectedLength_) {
                append(assemble(pending_, expectedLength_), out);
                pendingCount_ = 0;
            }
            return;
        }
        // The sequence broke off: its bytes stand alone, and this byte starts afresh.
        emitPendingAsBytes(out);
    }
    int length = sequenceLength(byte);
    if (length <= 1) {
        append(byte, out);  // ASCII, or a stray byte shown as the character of its value
    } else {
        pending_[0] = byte;
        pendingCount_ = 1;
        expectedLength_ = length;
    }
}

void Utf8Decoder::emitPendingAsBytes(std::u16string& out) {
    for (int i = 0; i < pendingCount_; ++i)
        append(pending_[i], out);
    pendingCount_ = 0;
}

void Utf8Decoder::append(char32_t codePoint, std::u16string& out) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        codePoint -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
}

}  // namespace nuvik
