// soundtest-support: a scratch working directory with a "Sounds" folder, and
// sound files the tests write themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace soundtest {

constexpr int kRate = 16000;

/// Mono 16-bit samples of a sine tone.
std::vector<int16_t> sineSamples(double frequency, double seconds, int rate = kRate);

/// Writes a PCM WAV file: RIFF header, "fmt " and "data" chunks.
void writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples,
              int rate = kRate);

/// How the samples of a WAV file are stored.
struct WavFormat {
    uint16_t tag = 1;  ///< 1 PCM, 6 A-law, 7 µ-law
    int channels = 1;
    int bitsPerSample = 16;
    bool extensible = false;  ///< written as WAVE_FORMAT_EXTENSIBLE with `tag` as subformat
};

/// Writes a WAV file of `format` around the sample bytes `data`, interleaved.
void writeWavData(const std::filesystem::path& file, const WavFormat& format,
                  const std::string& data, int rate = kRate);

/// Writes 8-bit mono sound in a Creative Voice (VOC) file, or an Amiga 8SVX file.
void writeVoc(const std::filesystem::path& file, const std::vector<int16_t>& samples,
              int rate = kRate);
void write8svx(const std::filesystem::path& file, const std::vector<int16_t>& samples,
               int rate = kRate);

/// The G.711 µ-law and A-law bytes of 16-bit samples.
std::string muLawBytes(const std::vector<int16_t>& samples);
std::string aLawBytes(const std::vector<int16_t>& samples);

/// Writes `text` to `file`.
void writeText(const std::filesystem::path& file, const std::string& text);

/// Reads the whole of `file` as bytes.
std::string readBytes(const std::filesystem::path& file);

/// The message `fn` reports through `error`, or "" when it reports nothing.
std::string errorOf(const std::function<void()>& fn);

/// A fresh working directory holding an empty "Sounds" folder; the test runs in it.
class SoundFolderTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The path of `name` inside the "Sounds" folder.
    std::filesystem::path sound(const std::string& name) const { return sounds / name; }

    std::filesystem::path root;
    std::filesystem::path sounds;

  private:
    std::filesystem::path previous;
};

}  // namespace soundtest
