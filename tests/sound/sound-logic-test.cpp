// The sound unit's switch, one-time start, lookup and messages, against a fake back end.
#include "sound.h"
#include "soundbackend.h"
#include "soundtest-support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nuvik::PlayOutcome;
using soundtest::errorOf;

class FakeBackend : public nuvik::SoundBackend {
  public:
    bool start(int* code, std::string* detail) override {
        starts++;
        *code = startCode;
        *detail = startDetail;
        return startCode == 0;
    }
    bool canPlay() override { return playable; }
    PlayOutcome play(const std::string& path) override {
        played.push_back(path);
        return outcome;
    }

    int startCode = 0;
    std::string startDetail;
    bool playable = true;
    PlayOutcome outcome;
    int starts = 0;
    std::vector<std::string> played;
};

class SoundLogicTest : public soundtest::SoundFolderTest {
  protected:
    void SetUp() override {
        SoundFolderTest::SetUp();
        soundtest::writeText(sound("ding.wav"), "");
        nuvik::setSoundBackend(&fake);
    }
    void TearDown() override {
        nuvik::setSoundBackend(nullptr);
        SoundFolderTest::TearDown();
    }

    FakeBackend fake;
};

const std::string kMissingMessage =
    "Cannot find sound named nosuch.wav.  Make sure that it exists and is in the Sounds folder.";

TEST_F(SoundLogicTest, SilencedCallsLookNothingUpAndReportNothing) {
    setSoundOn(false);
    EXPECT_EQ(errorOf([] { playNamedSound("nosuch.wav"); }), "");
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");
    EXPECT_EQ(fake.starts, 0);
    EXPECT_TRUE(fake.played.empty());

    setSoundOn(true);
    EXPECT_EQ(errorOf([] { playNamedSound("nosuch.wav"); }), kMissingMessage);
}

TEST_F(SoundLogicTest, PlaysTheFileOfTheSoundsFolderAndStartsOnce) {
    std::filesystem::create_directory(sound("bells"));
    soundtest::writeText(sound("bells/low.wav"), "");

    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");
    EXPECT_EQ(errorOf([] { playNamedSound("bells/low.wav"); }), "");

    EXPECT_EQ(fake.starts, 1);
    ASSERT_EQ(fake.played.size(), 2u);
    EXPECT_EQ(std::filesystem::weakly_canonical(fake.played[0]),
              std::filesystem::weakly_canonical(sound("ding.wav")));
    EXPECT_EQ(std::filesystem::weakly_canonical(fake.played[1]),
              std::filesystem::weakly_canonical(sound("bells/low.wav")));
}

TEST_F(SoundLogicTest, MissingFileIsReportedAfterTheStart) {
    EXPECT_EQ(errorOf([] { playNamedSound("nosuch.wav"); }), kMissingMessage);
    EXPECT_EQ(fake.starts, 1);
    EXPECT_TRUE(fake.played.empty());
}

TEST_F(SoundLogicTest, FailedStartIsReportedAndTriedAgainByTheNextCall) {
    fake.startCode = 5;
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }),
              "Unable to initialize GStreamer. error: 5");
    fake.startDetail = "no plugins";
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }),
              "Unable to initialize GStreamer. error: 5 (no plugins)");
    fake.startCode = 0;
    fake.playable = false;
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }),
              "You must have GStreamer to play sounds");
    fake.playable = true;
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");

    EXPECT_EQ(fake.starts, 4);
    EXPECT_EQ(fake.played.size(), 2u);
}

TEST_F(SoundLogicTest, EachOutcomeOfPlayingHasItsMessage) {
    struct Case {
        PlayOutcome outcome;
        std::string message;
    };
    const Case cases[] = {
        {{PlayOutcome::PLAYED, 0, ""}, ""},
        {{PlayOutcome::NOT_MEDIA_FILE, 4, ""}, "Not a sound file: ding.wav. error: 4"},
        {{PlayOutcome::NOT_MEDIA_FILE, -12, ""}, "Not a sound file: ding.wav. error: -12"},
        {{PlayOutcome::NO_AUDIO, 0, ""}, "Not a wave file: ding.wav"},
        {{PlayOutcome::PLAYBACK_FAILED, 0, "the audio output failed: busy"},
         "playNamedSound: Cannot play ding.wav: the audio output failed: busy"},
    };
    for (const Case& c : cases) {
        fake.outcome = c.outcome;
        EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), c.message) << c.message;
    }
}

}  // namespace
