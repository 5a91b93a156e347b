// Playing named sounds through GStreamer: real files, a sink that keeps real
// time and a sink that records what was played.
#include "sound.h"
#include "soundtest-support.h"
#include "startedsounds.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QImage>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

using soundtest::errorOf;
using Clock = std::chrono::steady_clock;

// Plays in real time without a sound card.
constexpr const char* kRealTimeSink = "fakesink sync=true";

// AddressSanitizer unwinds the stack at every allocation and holds freed
// memory back in quarantine: how long a start takes and how much memory the
// process keeps say nothing there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class SoundPlaybackTest : public soundtest::SoundFolderTest {
  protected:
    void SetUp() override {
        SoundFolderTest::SetUp();
        setenv("NUVIK_AUDIO_SINK", kRealTimeSink, 1);
    }

    // Makes every later call record its audio, as 16-bit mono samples at
    // `rate` (the tests' own by default), into `file`.
    void recordInto(const std::filesystem::path& file, int rate = soundtest::kRate) {
        std::string sink =
            "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=" +
            std::to_string(rate) + " ! filesink location=" + file.string();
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

// The WAV encodings that need help on the way to the decoder: extensible
// µ-law and A-law (no rate or channel count reaches the decoder), and three
// channels without a speaker mask. Each plays every frame, close to the tone.
TEST_F(SoundPlaybackTest, CompandedAndMultichannelWavFilesPlayEveryFrame) {
    using soundtest::WavFormat;
    std::vector<int16_t> tone = soundtest::sineSamples(440, 0.25);
    std::string pcm(reinterpret_cast<const char*>(tone.data()), tone.size() * 2);
    std::string threeChannels;
    for (size_t i = 0; i < tone.size(); i++)
        threeChannels += pcm.substr(2 * i, 2) + pcm.substr(2 * i, 2) + pcm.substr(2 * i, 2);
    struct Case {
        const char* name;
        WavFormat format;
        std::string data;
        int tolerance;  // the encoding's largest error at the tone's amplitude
    };
    const Case cases[] = {
        {"mulaw.wav", {7, 1, 8, false}, soundtest::muLawBytes(tone), 300},
        {"mulaw-ext.wav", {7, 1, 8, true}, soundtest::muLawBytes(tone), 300},
        {"alaw-ext.wav", {6, 1, 8, true}, soundtest::aLawBytes(tone), 300},
        {"three.wav", {1, 3, 16, false}, threeChannels, 16},
    };
    for (const Case& c : cases) {
        soundtest::writeWavData(sound(c.name), c.format, c.data);
        std::filesystem::path recording = root / (std::string(c.name) + ".raw");
        recordInto(recording);
        auto start = Clock::now();
        EXPECT_EQ(errorOf([&] { playNamedSound(c.name); }), "") << c.name;
        std::cout << c.name << " played in " << secondsSince(start) << " s\n";

        std::string played = soundtest::readBytes(recording);
        ASSERT_EQ(played.size(), tone.size() * 2) << c.name;
        int worst = 0;
        for (size_t i = 0; i < tone.size(); i++) {
            int16_t sample = 0;
            std::memcpy(&sample, played.data() + 2 * i, 2);
            worst = std::max(worst, std::abs(sample - tone[i]));
        }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
}

// The 8-bit formats of old sound collections play every sample (the decoder
// fills its last block with silence, so more may follow). VOC keeps its rate
// as a divisor of a million: 8000 is one it holds exactly.
TEST_F(SoundPlaybackTest, VocAnd8svxFilesPlayEverySample) {
    constexpr int kRate = 8000;
    std::vector<int16_t> tone = soundtest::sineSamples(440, 0.25, kRate);
    soundtest::writeVoc(sound("old.voc"), tone, kRate);
    soundtest::write8svx(sound("amiga.8svx"), tone, kRate);
    for (const char* name : {"old.voc", "amiga.8svx"}) {
        std::filesystem::path recording = root / (std::string(name) + ".raw");
        recordInto(recording, kRate);
        auto start = Clock::now();
        EXPECT_EQ(errorOf([&] { playNamedSound(name); }), "") << name;
        std::cout << name << " played in " << secondsSince(start) << " s\n";
        std::string played = soundtest::readBytes(recording);
        ASSERT_GE(played.size(), tone.size() * 2) << name;
        int worst = 0;
        for (size_t i = 0; i < tone.size(); i++) {
            int16_t sample = 0;
            std::memcpy(&sample, played.data() + 2 * i, 2);
            worst = std::max(worst, std::abs(sample - tone[i]));
        }
        EXPECT_LE(worst, 300) << name << ": eight bits lose at most 256";
    }
}

// Audio that nothing decodes fails at once with the file's message: a codec
// no plugin knows, and an MP3 stream without a single frame.
TEST_F(SoundPlaybackTest, UndecodableAudioFailsAtOnce) {
    soundtest::writeWavData(sound("unknown.wav"), {0x7777, 1, 8, false}, std::string(800, 'x'));
    soundtest::writeWavData(sound("no-frames.wav"), {0x55, 1, 8, false}, std::string(800, 'x'));
    const std::pair<const char*, const char*> cases[] = {
        {"unknown.wav", "its contents are in no format GStreamer recognises"},
        {"no-frames.wav", "its contents are not sound: no audio could be found in them"}};
    for (const auto& [name, words] : cases) {
        auto start = Clock::now();
        EXPECT_EQ(errorOf([&] { playNamedSound(name); }),
                  std::string("Not a sound file: ") + name + " (" + words + ")");
        std::cout << name << " failed in " << secondsSince(start) << " s\n";
    }
}

// A listening socket on the loopback interface that counts who connects.
class LoopbackListener {
  public:
    LoopbackListener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd, 8), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(fd); }

    /// True when someone connected, or connects within `milliseconds`.
    bool connected(int milliseconds) {
        pollfd waiting{fd, POLLIN, 0};
        return ::poll(&waiting, 1, milliseconds) > 0;
    }

    std::string url(const std::string& file) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + file;
    }

  private:
    int fd = -1;
    int port = 0;
};

// Sounds are files: a playlist or manifest that points at a server is refused
// before anything reaches for it.
TEST_F(SoundPlaybackTest, PlaylistsAndManifestsReachNoServer) {
    LoopbackListener server;
    soundtest::writeText(sound("live.m3u8"),
                         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n" +
                             server.url("segment.ts") + "\n#EXT-X-ENDLIST\n");
    soundtest::writeText(
        sound("stream.mpd"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
        "mediaPresentationDuration=\"PT10S\" minBufferTime=\"PT1S\" "
        "profiles=\"urn:mpeg:dash:profile:isoff-live:2011\">\n"
        "<BaseURL>" +
            server.url("") +
            "</BaseURL>\n<Period id=\"1\" start=\"PT0S\">\n"
            "<AdaptationSet mimeType=\"audio/mp4\" codecs=\"mp4a.40.2\">\n"
            "<SegmentTemplate timescale=\"1\" duration=\"5\" initialization=\"init.mp4\" "
            "media=\"seg-$Number$.m4s\" startNumber=\"1\"/>\n"
            "<Representation id=\"audio\" bandwidth=\"64000\" audioSamplingRate=\"8000\"/>\n"
            "</AdaptationSet>\n</Period>\n</MPD>\n");
    for (const char* name : {"live.m3u8", "stream.mpd"}) {
        auto start = Clock::now();
        std::string message = errorOf([&] { playNamedSound(name); });
        std::cout << name << " refused in " << secondsSince(start) << " s\n";
        EXPECT_TRUE(message.starts_with(std::string("Not a sound file: ") + name + " ("))
            << message;
        EXPECT_FALSE(server.connected(500)) << name;
    }
}

TEST_F(SoundPlaybackTest, FifoIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(sound("pipe.wav").c_str(), 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the whole run
    EXPECT_EQ(errorOf([] { playNamedSound("pipe.wav"); }),
              "Not a sound file: pipe.wav (it is not a regular file but a FIFO or a device)");
    ::alarm(0);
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

    // What GStreamer found, in plain words: the stream is of the wrong type, its
    // type cannot be found; and what the file shows.
    soundtest::writeText(sound("empty.wav"), "");
    EXPECT_EQ(errorOf([] { playNamedSound("notes.txt"); }),
              "Not a sound file: notes.txt (its contents are not sound: no audio could be found "
              "in them)");
    EXPECT_EQ(errorOf([] { playNamedSound("noise.wav"); }),
              "Not a sound file: noise.wav (its contents are in no format GStreamer recognises)");
    EXPECT_EQ(errorOf([] { playNamedSound("folder.wav"); }),
              "Not a sound file: folder.wav (it is a folder, not a file)");
    EXPECT_EQ(errorOf([] { playNamedSound("empty.wav"); }),
              "Not a sound file: empty.wav (the file is empty)");
    EXPECT_EQ(errorOf([] { playNamedSound("red.png"); }), "Not a wave file: red.png");
}

TEST_F(SoundPlaybackTest, MissingFileIsReported) {
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(errorOf([] { playNamedSound("gone.wav"); }),
              "Cannot find sound named gone.wav.  Make sure that it exists and is in the Sounds "
              "folder. Looked in " +
                  here + "/Sounds and " + here + ".");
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

// Waits up to `seconds` for `done`.
bool within(double seconds, const std::function<bool()>& done) {
    auto start = Clock::now();
    while (!done() && secondsSince(start) < seconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// Eight sounds started at once all play in full, side by side: each is a
// constant of its own, recorded in real time through sinks that append to one
// file, so every sample of each must be there, and all within about the
// length of one.
TEST_F(SoundPlaybackTest, StartedSoundsPlayBesideTheCallerAllAtOnce) {
    constexpr int kSounds = 8;
    constexpr double kSeconds = 0.4;
    const size_t frames = static_cast<size_t>(kSeconds * soundtest::kRate);
    for (int i = 0; i < kSounds; i++) {
        soundtest::writeWav(sound("level" + std::to_string(i) + ".wav"),
                            std::vector<int16_t>(frames, static_cast<int16_t>(1000 * (i + 1))));
    }
    std::filesystem::path recording = root / "played.raw";
    std::string sink =
        "audioconvert ! audio/x-raw,format=S16LE,channels=1 ! filesink append=true sync=true "
        "buffer-mode=unbuffered location=" +
        recording.string();
    setenv("NUVIK_AUDIO_SINK", sink.c_str(), 1);
    startNamedSound("level0.wav");  // GStreamer starts and loads its plugins
    stopNamedSounds();
    std::filesystem::remove(recording);

    auto start = Clock::now();
    double slowest = 0;
    for (int i = 0; i < kSounds; i++) {
        auto call = Clock::now();
        EXPECT_EQ(errorOf([i] { startNamedSound("level" + std::to_string(i) + ".wav"); }), "");
        slowest = std::max(slowest, secondsSince(call));
    }
    ASSERT_TRUE(within(5, [] { return nuvik::startedSounds().held() == 0; }));
    double allEnded = secondsSince(start);
    std::cout << "slowest start " << slowest * 1000 << " ms; eight sounds of " << kSeconds
              << " s ended after " << allEnded << " s\n";
    if (!kSanitized) {
        EXPECT_LT(slowest, kSeconds / 4) << "a start waits for its sound";
        EXPECT_LT(allEnded, 2 * kSeconds) << "the sounds played one after another";
    }

    std::string played = soundtest::readBytes(recording);
    ASSERT_EQ(played.size(), kSounds * frames * 2);
    std::vector<size_t> count(kSounds);
    for (size_t at = 0; at < played.size(); at += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, played.data() + at, 2);
        if (sample % 1000 == 0 && sample >= 1000 && sample <= 1000 * kSounds)
            count[static_cast<size_t>(sample / 1000 - 1)]++;
    }
    for (int i = 0; i < kSounds; i++)
        EXPECT_EQ(count[static_cast<size_t>(i)], frames) << "sound " << i;
}

TEST_F(SoundPlaybackTest, StartReportsASoundItCannotPlay) {
    soundtest::writeText(sound("notes.txt"), "A text, not a sound.\n");
    EXPECT_TRUE(errorOf([] { startNamedSound("gone.wav"); })
                    .starts_with("Cannot find sound named gone.wav.  Make sure that it exists and "
                                 "is in the Sounds folder. Looked in "));
    EXPECT_TRUE(
        errorOf([] { startNamedSound("notes.txt"); }).starts_with("Not a sound file: notes.txt ("));
    setenv("NUVIK_AUDIO_SINK", "nosuchsink", 1);
    soundtest::writeWav(sound("tone.wav"), soundtest::sineSamples(440, 0.05));
    EXPECT_TRUE(errorOf([] {
                    startNamedSound("tone.wav");
                }).starts_with("startNamedSound: Cannot play tone.wav: the sink in "));
    EXPECT_EQ(nuvik::startedSounds().held(), 0u);
}

// The output fails at its first write, once the sound plays: the start
// succeeds, and the sound is gone well before its length without a word.
TEST_F(SoundPlaybackTest, SoundThatFailsOncePlayingIsDroppedQuietly) {
    soundtest::writeWav(sound("tone.wav"), soundtest::sineSamples(440, 2));
    setenv("NUVIK_AUDIO_SINK", "filesink location=/dev/full", 1);
    auto start = Clock::now();
    EXPECT_EQ(errorOf([] { startNamedSound("tone.wav"); }), "");
    EXPECT_TRUE(within(1, [] { return nuvik::startedSounds().held() == 0; }));
    std::cout << "dropped after " << secondsSince(start) << " s\n";
}

// What the process holds: open descriptors, threads, resident kilobytes.
struct Resources {
    size_t descriptors = 0;
    size_t threads = 0;
    long residentKb = 0;
};

Resources currentResources() {
    Resources now;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        now.descriptors++;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        now.threads++;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) now.residentKb = std::stol(line.substr(6));
    return now;
}

// Sounds started faster than they end: as many as the limit play at once,
// the oldest are stopped beyond it, the rest end by themselves, and the
// process holds what it held before.
TEST_F(SoundPlaybackTest, AThousandStartsLeaveDescriptorsThreadsAndMemoryFlat) {
    soundtest::writeWav(sound("tick.wav"), soundtest::sineSamples(880, 0.2));
    auto startMany = [](int count) {
        for (int i = 0; i < count; i++)
            startNamedSound("tick.wav");
        return within(10, [] { return nuvik::startedSounds().held() == 0; });
    };
    ASSERT_TRUE(startMany(100));  // plugins loaded, GStreamer's thread pools grown
    Resources before = currentResources();
    auto start = Clock::now();
    const int starts = kSanitized ? 200 : 1000;
    ASSERT_TRUE(startMany(starts));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // threads let go
    Resources after = currentResources();
    std::cout << starts << " starts and ends in " << secondsSince(start) << " s; descriptors "
              << before.descriptors << " -> " << after.descriptors << ", threads " << before.threads
              << " -> " << after.threads << ", resident " << before.residentKb << " -> "
              << after.residentKb << " kB\n";
    EXPECT_LE(after.descriptors, before.descriptors);
    EXPECT_LE(after.threads, before.threads + 2);
    if (!kSanitized) {
        EXPECT_LT(after.residentKb - before.residentKb, 8 * 1024);
    }
}

}  // namespace
