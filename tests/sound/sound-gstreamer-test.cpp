// Playing named sounds through GStreamer: real files, a sink that keeps real
// time and a sink that records what was played.
#include "sound.h"
#include "soundtest-support.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using soundtest::errorOf;
using Clock = std::chrono::steady_clock;

// Plays in real time without a sound card.
constexpr const char* kRealTimeSink = "fakesink sync=true";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class SoundPlaybackTest : public soundtest::SoundFolderTest {
  protected:
    void SetUp() override {
        SoundFolderTest::SetUp();
        setenv("NUVIK_AUDIO_SINK", kRealTimeSink, 1);
    }

    // Makes every later call record its audio, as 16-bit mono samples at the
    // tests' rate, into `file`.
    void recordInto(const std::filesystem::path& file) {
        std::string sink =
            "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=" +
            std::to_string(soundtest::kRate) + " ! filesink location=" + file.string();
        setenv("NUVIK_AUDIO_SINK", sink.c_str(), 1);
    }
};

TEST_F(SoundPlaybackTest, CallLastsAsLongAsTheSound) {
    soundtest::writeWav(sound("tone.wav"), soundtest::sineSamples(440, 0.5));
    auto start = Clock::now();
    EXPECT_EQ(errorOf([] { playNamedSound("tone.wav"); }), "");
    EXPECT_GE(secondsSince(start), 0.45);
}

// The name holds characters that a URI must escape, and a folder.
TEST_F(SoundPlaybackTest, RecordedAudioIsTheSound) {
    std::vector<int16_t> samples = soundtest::sineSamples(523, 0.25);
    std::filesystem::create_directory(sound("my tones"));
    soundtest::writeWav(sound("my tones/c #5%20.wav"), samples);
    recordInto(root / "played.raw");

    EXPECT_EQ(errorOf([] { playNamedSound("my tones/c #5%20.wav"); }), "");

    std::string played = soundtest::readBytes(root / "played.raw");
    ASSERT_EQ(played.size(), samples.size() * 2);
    EXPECT_EQ(std::memcmp(played.data(), samples.data(), played.size()), 0);
}

TEST_F(SoundPlaybackTest, TwoCallsInARowEndOneAfterTheOther) {
    soundtest::writeWav(sound("first.wav"), soundtest::sineSamples(440, 0.3));
    soundtest::writeWav(sound("second.wav"), soundtest::sineSamples(660, 0.3));
    auto start = Clock::now();
    EXPECT_EQ(errorOf([] { playNamedSound("first.wav"); }), "");
    double firstEnded = secondsSince(start);
    EXPECT_EQ(errorOf([] { playNamedSound("second.wav"); }), "");
    double secondEnded = secondsSince(start);

    EXPECT_GE(firstEnded, 0.27);
    EXPECT_GE(secondEnded - firstEnded, 0.27);
}

TEST_F(SoundPlaybackTest, GStreamerIsStartedByTheFirstCall) {
    soundtest::writeWav(sound("tone.wav"), soundtest::sineSamples(440, 0.05));
    EXPECT_FALSE(gst_is_initialized());
    EXPECT_EQ(errorOf([] { playNamedSound("tone.wav"); }), "");
    EXPECT_TRUE(gst_is_initialized());
    EXPECT_EQ(errorOf([] { playNamedSound("tone.wav"); }), "");
}

// The sounds the examples ship, one per format, each decoded to its full length.
TEST_F(SoundPlaybackTest, PlaysEachFormat) {
    struct Case {
        const char* name;
        double seconds;
    };
    const Case cases[] = {
        {"beep.wav", 0.3}, {"boop.aiff", 0.3}, {"chime.flac", 0.4}, {"hum.ogg", 0.4}};
    for (const Case& c : cases) {
        std::filesystem::copy_file(std::filesystem::path(NUVIK_EXAMPLE_SOUNDS) / c.name,
                                   sound(c.name));
        std::filesystem::path recording = root / (std::string(c.name) + ".raw");
        recordInto(recording);
        EXPECT_EQ(errorOf([&] { playNamedSound(c.name); }), "") << c.name;
        double expectedBytes = c.seconds * soundtest::kRate * 2;
        EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(recording)), expectedBytes,
                    expectedBytes * 0.02)
            << c.name;
    }
}

TEST_F(SoundPlaybackTest, FilesThatAreNoSoundsAreReported) {
    std::string lines;
    for (int i = 0; i < 20; i++)
        lines += "Line " + std::to_string(i) + " of a text, not a sound.\n";
    soundtest::writeText(sound("notes.txt"), lines);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(sound("red.png").string()), "PNG"));
    std::string noise(4096, '\0');
    uint32_t state = 12345;
    for (char& byte : noise)
        byte = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
    soundtest::writeText(sound("noise.wav"), noise);
    std::filesystem::create_directory(sound("folder.wav"));

    // GStreamer's codes: the stream is of the wrong type, its type cannot be
    // found, or the resource cannot be read.
    EXPECT_EQ(errorOf([] { playNamedSound("notes.txt"); }),
              "Not a sound file: notes.txt. error: " + std::to_string(GST_STREAM_ERROR_WRONG_TYPE));
    EXPECT_EQ(
        errorOf([] { playNamedSound("noise.wav"); }),
        "Not a sound file: noise.wav. error: " + std::to_string(GST_STREAM_ERROR_TYPE_NOT_FOUND));
    EXPECT_EQ(
        errorOf([] { playNamedSound("folder.wav"); }),
        "Not a sound file: folder.wav. error: " + std::to_string(GST_RESOURCE_ERROR_OPEN_READ));
    EXPECT_EQ(errorOf([] { playNamedSound("red.png"); }), "Not a wave file: red.png");
}

TEST_F(SoundPlaybackTest, MissingFileIsReported) {
    EXPECT_EQ(errorOf([] { playNamedSound("gone.wav"); }),
              "Cannot find sound named gone.wav.  Make sure that it exists and is in the Sounds "
              "folder.");
}

TEST_F(SoundPlaybackTest, UnusableSinkSettingIsReported) {
    soundtest::writeWav(sound("tone.wav"), soundtest::sineSamples(440, 0.05));
    const std::pair<const char*, const char*> cases[] = {
        {"nosuchsink", "no element \"nosuchsink\""},
        {"identity", "has no sink"},
        {"audioconvert ! filesink location=/nonexistent/dir/out.raw", "/nonexistent/dir/out.raw"},
    };
    for (const auto& [setting, detail] : cases) {
        setenv("NUVIK_AUDIO_SINK", setting, 1);
        std::string message = errorOf([] { playNamedSound("tone.wav"); });
        EXPECT_TRUE(message.starts_with("playNamedSound: Cannot play tone.wav: ")) << message;
        EXPECT_NE(message.find(detail), std::string::npos) << message;
    }
}

// A sink that drops everything never lets the pipeline get ready to play;
// the call gives up instead of waiting for ever.
TEST_F(SoundPlaybackTest, StalledStartIsReportedRatherThanAwaitedForEver) {
    soundtest::writeWav(sound("tone.wav"), soundtest::sineSamples(440, 0.05));
    setenv("NUVIK_AUDIO_SINK", "valve drop=true ! fakesink", 1);
    EXPECT_EQ(errorOf([] { playNamedSound("tone.wav"); }),
              "playNamedSound: Cannot play tone.wav: GStreamer did not get ready to play it");
}

}  // namespace
