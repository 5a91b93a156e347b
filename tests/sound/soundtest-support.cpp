// soundtest-support: scratch folders and hand-written sound files for the sound tests.
#include "soundtest-support.h"

#include "error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>

namespace soundtest {

namespace {

// Lowest byte first, whatever the host's byte order: 0x010A in 2 bytes becomes 0A 01. Bits above
// the given width are dropped.
void putLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// A fraction of a sample is cut off: 0.4 s at 16000 gives 6400 samples. The peak of 8000 stays
// well inside the 16-bit range.
std::vector<int16_t> sineSamples(double frequency, double seconds, int rate) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); i++) {
        double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        samples[i] = static_cast<int16_t>(std::lround(8000 * std::sin(phase)));
    }
    return samples;
}

// Lays the samples out low byte first, so -2 becomes FE FF, and leaves the header to writeWavData
// with its default format, mono 16-bit PCM.
void writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    std::string data;
    for (int16_t sample : samples) {
        data += static_cast<char>(sample & 0xFF);
        data += static_cast<char>((sample >> 8) & 0xFF);
    }
    writeWavData(file, WavFormat{}, data, rate);
}

void writeWavData(const std::filesystem::path& file, const WavFormat& format,
                  const std::string& data, int rate) {
    const uint32_t blockAlign = static_cast<uint32_t>(format.channels * format.bitsPerSample / 8);
    const bool plainPcm = format.tag == 1 && !format.extensible;
    // Plain PCM has the bare 16 bytes; other tags add a 2-byte extension size, making 18; the
    // extensible form adds 22 more, making 40. PCM written as extensible is not plain and gets a
    // fact chunk too.
    const uint32_t formatBytes = plainPcm ? 16 : format.extensible ? 40 : 18;
    const uint32_t factBytes = plainPcm ? 0 : 12;
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    // Counts everything after this field. Plain PCM with 100 data bytes gives 4 + 8 + 16 + 0 + 8 +
    // 100 = 136.
    putLE(out, 4 + 8 + formatBytes + factBytes + 8 + static_cast<uint32_t>(data.size()), 4);
    out << "WAVEfmt ";
    putLE(out, formatBytes, 4);
    putLE(out, format.extensible ? 0xFFFE : format.tag, 2);
    putLE(out, static_cast<uint32_t>(format.channels), 2);
    putLE(out, static_cast<uint32_t>(rate), 4);               // frames per second
    putLE(out, static_cast<uint32_t>(rate) * blockAlign, 4);  // bytes per second
    putLE(out, blockAlign, 2);
    putLE(out, static_cast<uint32_t>(format.bitsPerSample), 2);
    // The 22 bytes are 2 for valid bits, 4 for speaker positions and 16 for the GUID.
    if (!plainPcm) putLE(out, format.extensible ? 22 : 0, 2);  // size of the extension
    if (format.extensible) {
        putLE(out, static_cast<uint32_t>(format.bitsPerSample), 2);  // valid bits
        // Sets one low bit per channel: two channels give 3.
        putLE(out, (1u << format.channels) - 1, 4);                  // speaker positions
        putLE(out, format.tag, 2);  // the subformat GUID: the tag, then fixed bytes
        // The length is given because the literal holds zero bytes, at which operator<< would
        // stop.
        out.write("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }
    if (factBytes != 0) {
        out << "fact";
        putLE(out, 4, 4);
        putLE(out, static_cast<uint32_t>(data.size()) / blockAlign, 4);  // frames
    }
    out << "data";
    putLE(out, static_cast<uint32_t>(data.size()), 4);
    out << data;
}

void writeVoc(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(file, std::ios::binary);
    out << "Creative Voice File\x1a";
    // 20 bytes of signature plus three 2-byte fields.
    putLE(out, 26, 2);      // where the first block starts
    putLE(out, 0x010A, 2);  // version 1.10
    putLE(out, 0x1129, 2);  // its check: ~version + 0x1234
    out.put('\x01');        // a block of sound data
    // The block's length also covers the two bytes that follow it, the time constant and the
    // codec.
    putLE(out, static_cast<uint32_t>(samples.size()) + 2, 3);
    // The division is whole: 16000 gives 256 - 62 = 194, which reads back as about 16129 Hz. Rates
    // much below 3900 do not fit the byte.
    out.put(static_cast<char>(256 - 1000000 / rate));  // the time constant
    out.put('\0');                                     // unsigned 8-bit PCM
    for (int16_t sample : samples)
        out.put(static_cast<char>((sample >> 8) + 128));
    out.put('\0');  // the closing block
}

// This format stores numbers highest byte first, hence its own putBE beside putLE.
void write8svx(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(file, std::ios::binary);
    auto putBE = [&](uint32_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; i--)
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto count = static_cast<uint32_t>(samples.size());
    out << "FORM";
    // Five samples give 4 + 8 + 20 + 8 + 5 + 1 = 46. The pad byte counts here but not in the BODY
    // length, which stays 5.
    putBE(4 + 8 + 20 + 8 + count + (count % 2), 4);
    out << "8SVXVHDR";
    putBE(20, 4);
    putBE(count, 4);  // samples played once
    putBE(0, 4);      // none repeated
    putBE(0, 4);
    putBE(static_cast<uint32_t>(rate), 2);
    out.put('\x01');    // one octave
    out.put('\0');      // not compressed
    putBE(0x10000, 4);  // full volume
    out << "BODY";
    putBE(count, 4);
    for (int16_t sample : samples)
        out.put(static_cast<char>(sample >> 8));  // signed 8-bit
    if (count % 2 != 0) out.put('\0');
}

std::string muLawBytes(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t sample : samples) {
        // Clipping to 32635 keeps the sum with 0x84 (132) within 32767. The bias also sets bit 7
        // or a higher one, so the search below ends at the top set bit.
        int magnitude = std::min(std::abs(static_cast<int>(sample)), 32635) + 0x84;
        int exponent = 7;
        for (int mask = 0x4000; exponent > 0 && (magnitude & mask) == 0; mask >>= 1)
            exponent--;
        int mantissa = (magnitude >> (exponent + 3)) & 0x0F;
        int sign = sample < 0 ? 0x80 : 0;
        // All bits are inverted. Sample 1000 becomes 1132, exponent 3, mantissa 1, so 0x31 turns
        // into 0xCE; sample 0 gives 0xFF.
        bytes += static_cast<char>(~(sign | (exponent << 4) | mantissa) & 0xFF);
    }
    return bytes;
}

std::string aLawBytes(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t sample : samples) {
        int sign = sample >= 0 ? 0x80 : 0;
        // The extra -1 maps -1 to 0 and -32768 to 32767, so both signs share the range 0 to 4095
        // after the shift.
        int magnitude = (sample >= 0 ? sample : -sample - 1) >> 3;
        int code = 0;
        if (magnitude < 32) {
            code = magnitude >> 1;
        } else {
            int exponent = 1;
            // Halves the magnitude until it is below 64. Sample 1000 starts at 125, becomes 62
            // with exponent 2, gives code 0x2F and ends as the byte 0xFA.
            for (; magnitude >= 64 && exponent < 7; magnitude >>= 1)
                exponent++;
            code = (exponent << 4) | ((magnitude >> 1) & 0x0F);
        }
        bytes += static_cast<char>((code | sign) ^ 0x55);
    }
    return bytes;
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Leaves errors catchable afterwards. Exceptions of other types pass through.
std::string errorOf(const std::function<void()>& fn) {
    _errorsAreCatchable = true;
    try {
        fn();
    } catch (const ErrorException& e) {
        return e.getMessage();
    }
    return "";
}

void SoundFolderTest::SetUp() {
    previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvik-sound-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so `pattern` holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    sounds = root / "Sounds";
    std::filesystem::create_directory(sounds);
    std::filesystem::current_path(root);
}

void SoundFolderTest::TearDown() {
    // Leaves the folder before deleting it, so the process does not stay in a directory that is
    // gone and the next SetUp can read its working directory.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}

}  // namespace soundtest
