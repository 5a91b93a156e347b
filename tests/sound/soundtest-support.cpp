// soundtest-support: scratch folders and hand-written sound files for the sound tests.
#include "soundtest-support.h"

#include "error.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>

namespace soundtest {

namespace {

void putLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<int16_t> sineSamples(double frequency, double seconds, int rate) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); i++) {
        double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        samples[i] = static_cast<int16_t>(std::lround(8000 * std::sin(phase)));
    }
    return samples;
}

void writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    putLE(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    putLE(out, 16, 4);        // size of the format chunk
    putLE(out, 1, 2);         // PCM
    putLE(out, 1, 2);         // mono
    putLE(out, rate, 4);      // frames per second
    putLE(out, rate * 2, 4);  // bytes per second
    putLE(out, 2, 2);         // bytes per frame
    putLE(out, 16, 2);        // bits per sample
    out << "data";
    putLE(out, dataBytes, 4);
    for (int16_t sample : samples)
        putLE(out, static_cast<uint16_t>(sample), 2);
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    sounds = root / "Sounds";
    std::filesystem::create_directory(sounds);
    std::filesystem::current_path(root);
}

void SoundFolderTest::TearDown() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}

}  // namespace soundtest
