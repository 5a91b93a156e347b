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
