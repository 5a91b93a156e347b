// utf8decoder-test: decoding split, invalid and mixed UTF-8 byte streams.
#include "utf8decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the pieces one after another, then ends the stream.
std::u16string decodePieces(const std::vector<std::string>& pieces) {
    // One decoder takes all the pieces, since a sequence cut between two of them can only be
    // joined by an object that remembers the bytes already seen. A new decoder per piece would
    // lose that.
    nuvik::Utf8Decoder decoder;
    std::u16string text;
    for (const std::string& piece : pieces)
        decoder.decode(piece.data(), piece.size(), text);
    // Bytes still held as a possible sequence come out here. For "ok\xF0\x9F\x98", the last three
    // bytes wait for a fourth until the stream ends, then appear as three characters.
    decoder.finish(text);
    return text;
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

class Utf8DecodeTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTable, WholeAndSplitAtEveryByte) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodePieces({c.bytes}), c.text) << "whole";
    // Both parts are non-empty at each cut: the five bytes of "\xE2\x82\xAC 5" are cut after 1, 2,
    // 3 and 4, the first two falling inside the euro sign.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
        EXPECT_EQ(decodePieces({c.bytes.substr(0, cut), c.bytes.substr(cut)}), c.text)
            << "split after byte " << cut;
    }
    std::vector<std::string> singles;
    for (char byte : c.bytes)
        singles.emplace_back(1, byte);
    EXPECT_EQ(decodePieces(singles), c.text) << "one byte at a time";
}

// Bytes that form no valid sequence are expected as characters of the same value: the overlong C0
// AF gives U+00C0 U+00AF, not a slash. Literals are broken after some hex escapes because an
// escape takes in every hex digit that follows, so "\xBF" and "b" must stay apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTable,
    testing::Values(DecodeCase{"Ascii", "Hello, 42\n", u"Hello, 42\n"},
                    DecodeCase{"TwoByte", "caf\xC3\xA9", u"caf\u00E9"},
                    DecodeCase{"ThreeByte", "\xE2\x82\xAC 5", u"\u20AC 5"},
                    DecodeCase{"FourByteBecomesSurrogatePair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
                    DecodeCase{"StrayContinuationBytes",
                               "a\x80\xBF"
                               "b",
                               u"a\u0080\u00BF"
                               "b"},
                    DecodeCase{"Latin1ByteBetweenAscii", "caf\xE9!", u"caf\u00E9!"},
                    DecodeCase{"TruncatedSequenceThenAscii",
                               "\xE2\x82"
                               "x",
                               u"\u00E2\u0082x"},
                    DecodeCase{"TruncatedAtEndOfStream", "ok\xF0\x9F\x98", u"ok\u00F0\u009F\u0098"},
                    DecodeCase{"OverlongSlash", "\xC0\xAF", u"\u00C0\u00AF"},
                    DecodeCase{"OverlongThreeByte", "\xE0\x80\xAF", u"\u00E0\u0080\u00AF"},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
                    DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
                    DecodeCase{"NewLeadInsideSequence", "\xE2\xC3\xA9", u"\u00E2\u00E9"},
                    DecodeCase{"ControlCharactersStayForTheTerminal", "a\r\nb\r\x1b[1m\b",
                               u"a\r\nb\r\x1b[1m\b"}),
    [](const testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

// Without finish, the held bytes E2 82 must not show as text yet; AC then completes the euro sign.
TEST(Utf8Decoder, KeepsUnfinishedSequenceUntilMoreArrives) {
    nuvik::Utf8Decoder decoder;
    std::u16string text;
    decoder.decode("x\xE2\x82", 3, text);
    EXPECT_EQ(text, u"x");
    decoder.decode("\xAC", 1, text);
    EXPECT_EQ(text, u"x\u20AC");
}

}  // namespace
