// utf8decoder: turns a byte stream into UTF-16 text, piece by piece.
#pragma once

#include <cstddef>
#include <string>

namespace nuvik {

/**
 * Decodes UTF-8 arriving in pieces of any size.
 *
 * A character split across two pieces is joined. A byte that does not start
 * or continue a valid sequence (overlong forms, surrogates and values beyond
 * U+10FFFF included) becomes one character of its own, U+0080 to U+00FF, so
 * that text in a one-byte encoding stays readable and no byte is lost.
 * Control characters stay as they are, for the terminal reading
 * (terminaltext) to act on.
 */
class Utf8Decoder {
  public:
    /// Decodes the next piece of the stream, appending the text to out.
    void decode(const char* bytes, std::size_t count, std::u16string& out);

    /// Ends the stream: an unfinished sequence becomes one character per byte.
    void finish(std::u16string& out);

  private:
    void decodeByte(unsigned char byte, std::u16string& out);
    void emitPendingAsBytes(std::u16string& out);
    void append(char32_t codePoint, std::u16string& out);

    unsigned char pending_[4] = {};
    int pendingCount_ = 0;
    int expectedLength_ = 0;
};

}  // namespace nuvik
