// The sound unit's switch, one-time start, lookup and messages, and the
// sounds started beside the program, against a fake back end.
#include "sound.h"
#include "soundbackend.h"
#include "soundtest-support.h"
#include "startedsounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nuvik::PlayOutcome;
using soundtest::errorOf;

// A started sound of the fake: notes its number when it is stopped or freed.
class FakeSound : public nuvik::PlayingSound {
  public:
    // The sound keeps raw pointers to the back end's list and mutex, so the back end must outlive
    // each sound it has handed out.
    FakeSound(int index, std::vector<int>* freedList, std::mutex* freedLock)
        : number(index), freed(freedList), lock(freedLock) {}
    // Sounds may be destroyed on the freeing thread while the test reads the list, hence the lock
    // around the push. The order of numbers in the list is the order of destruction.
    ~FakeSound() override {
        std::lock_guard<std::mutex> guard(*lock);
        freed->push_back(number);
    }

  private:
    int number;
    std::vector<int>* freed;
    std::mutex* lock;
};

// Plays nothing: it records what it is asked and answers from public fields, which a test sets
// before the call it wants to steer. Both ways of playing add to `played`, but a start that
// succeeds also adds its end callback to `ends`, and the position there is the number of its
// FakeSound. A test can thus end sound 1 with `ends[1]()` and then look for 1 in freedSounds().
class FakeBackend : public nuvik::SoundBackend {
  public:
    bool start(int* code, std::string* detail) override {
        // Failed tries are counted too, which lets a test tell a repeated start from a remembered
        // one.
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
    PlayOutcome startPlaying(const std::string& path, std::function<void()> onEnd,
                             std::unique_ptr<nuvik::PlayingSound>* sound) override {
        played.push_back(path);
        // A refused start leaves before `ends` and `*sound` are touched, so the numbering has no
        // gaps and the caller receives no sound.
        if (outcome.kind != PlayOutcome::PLAYED) return outcome;
        // The callback must run before it is moved into `ends`. At this point `*sound` is still
        // unset, so the caller hears of the end before it holds the sound.
        if (endsAtOnce) onEnd();
        ends.push_back(std::move(onEnd));
        *sound = std::make_unique<FakeSound>(static_cast<int>(ends.size()) - 1, &freed, &lock);
        return outcome;
    }
    bool hasAudioDevice() override { return device; }

    // Returns a copy made under the lock, so a test can compare it while another thread goes on
    // freeing sounds.
    std::vector<int> freedSounds() {
        std::lock_guard<std::mutex> guard(lock);
        return freed;
    }

    int startCode = 0;
    std::string startDetail;
    bool playable = true;
    PlayOutcome outcome;
    bool device = true;
    bool endsAtOnce = false;  // the end is reported before the start returns
    int starts = 0;
    std::vector<std::string> played;
    std::vector<std::function<void()>> ends;  // of each started sound, in order

  private:
    std::mutex lock;
    std::vector<int> freed;
};

class SoundLogicTest : public soundtest::SoundFolderTest {
  protected:
    // The base class goes first because sound() needs its folder. An empty file is enough for the
    // lookup, as the fake never opens it, and its emptiness shows up in the "the file is empty"
    // messages expected below.
    void SetUp() override {
        SoundFolderTest::SetUp();
        soundtest::writeText(sound("ding.wav"), "");
        nuvik::setSoundBackend(&fake);
    }
    // The switch and the back end pointer outlive the fixture: a test may have left the sound off,
    // and the pointer must be cleared before `fake` is destroyed.
    void TearDown() override {
        setSoundOn(true);
        nuvik::setSoundBackend(nullptr);
        SoundFolderTest::TearDown();
    }

    FakeBackend fake;
};

// Reads the current directory at the time of the call, so it gives the right text only while the
// test runs in its scratch folder.
std::string missingMessage(const std::string& name) {
    const std::string here = std::filesystem::current_path().string();
    return "Cannot find sound named " + name +
           ".  Make sure that it exists and is in the Sounds folder. Looked in " + here +
           "/Sounds and " + here + ".";
}

TEST_F(SoundLogicTest, SilencedCallsLookNothingUpAndReportNothing) {
    setSoundOn(false);
    EXPECT_EQ(errorOf([] { playNamedSound("nosuch.wav"); }), "");
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");
    EXPECT_EQ(fake.starts, 0);
    EXPECT_TRUE(fake.played.empty());

    // The same missing name is reported once the switch is on, which shows that the silence above
    // came from the switch.
    setSoundOn(true);
    EXPECT_EQ(errorOf([] { playNamedSound("nosuch.wav"); }), missingMessage("nosuch.wav"));
}

TEST_F(SoundLogicTest, PlaysTheFileOfTheSoundsFolderAndStartsOnce) {
    std::filesystem::create_directory(sound("bells"));
    soundtest::writeText(sound("bells/low.wav"), "");

    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");
    EXPECT_EQ(errorOf([] { playNamedSound("bells/low.wav"); }), "");

    EXPECT_EQ(fake.starts, 1);
    ASSERT_EQ(fake.played.size(), 2u);
    // The paths are compared in canonical form because the unit may pass the same file under
    // another spelling, such as a relative one.
    EXPECT_EQ(std::filesystem::weakly_canonical(fake.played[0]),
              std::filesystem::weakly_canonical(sound("ding.wav")));
    EXPECT_EQ(std::filesystem::weakly_canonical(fake.played[1]),
              std::filesystem::weakly_canonical(sound("bells/low.wav")));
}

TEST_F(SoundLogicTest, MissingFileIsReportedAfterTheStart) {
    EXPECT_EQ(errorOf([] { playNamedSound("nosuch.wav"); }), missingMessage("nosuch.wav"));
    // One start and no play: the back end is started before the file is looked up, so a missing
    // file does not prevent the start.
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
    // A back end that starts but cannot play does not count as started either, so the next call
    // starts it once more.
    fake.playable = false;
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }),
              "You must have GStreamer to play sounds");
    fake.playable = true;
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");
    EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), "");

    // The five calls are two failed starts, one start that cannot play, one good start and one
    // call that reuses it: four starts, two plays.
    EXPECT_EQ(fake.starts, 4);
    EXPECT_EQ(fake.played.size(), 2u);
}

TEST_F(SoundLogicTest, EachOutcomeOfPlayingHasItsMessage) {
    struct Case {
        PlayOutcome outcome;
        std::string message;
    };
    // The second case gives a detail that the message does not show: ding.wav is empty, and what
    // the file itself shows goes before the back end's finding.
    const Case cases[] = {
        {{PlayOutcome::PLAYED, 0, ""}, ""},
        {{PlayOutcome::NOT_MEDIA_FILE, 4, "its data is damaged"},
         "Not a sound file: ding.wav (the file is empty)"},
        {{PlayOutcome::NO_AUDIO, 0, ""}, "Not a wave file: ding.wav"},
        {{PlayOutcome::PLAYBACK_FAILED, 0, "the audio output failed: busy"},
         "playNamedSound: Cannot play ding.wav: the audio output failed: busy"},
    };
    for (const Case& c : cases) {
        fake.outcome = c.outcome;
        EXPECT_EQ(errorOf([] { playNamedSound("ding.wav"); }), c.message) << c.message;
    }
}

// A file that is no sound is described by what the file shows, else by what
// the back end found, never by an error number.
TEST_F(SoundLogicTest, NotASoundFileSaysWhatIsWrongWithIt) {
    // The file must have some content, or the message would say that it is empty and the back
    // end's detail would not appear.
    soundtest::writeText(sound("noise.wav"), "not a sound");
    std::filesystem::create_directory(sound("folder.wav"));
    fake.outcome = {PlayOutcome::NOT_MEDIA_FILE, 4, "no decoder is installed for its audio format"};
    EXPECT_EQ(errorOf([] { playNamedSound("noise.wav"); }),
              "Not a sound file: noise.wav (no decoder is installed for its audio format)");
    EXPECT_EQ(errorOf([] { playNamedSound("folder.wav"); }),
              "Not a sound file: folder.wav (it is a folder, not a file)");
    // With no detail from the back end and nothing telling in the file, the general wording is
    // expected, and the code 1 stays out of it.
    fake.outcome = {PlayOutcome::NOT_MEDIA_FILE, 1, ""};
    EXPECT_EQ(errorOf([] { playNamedSound("noise.wav"); }),
              "Not a sound file: noise.wav (its contents are in no sound format the installed "
              "decoders read)");
}

// A path with a folder is found from the working folder, as images are.
TEST_F(SoundLogicTest, PathWithAFolderIsFoundFromTheWorkingFolder) {
    EXPECT_EQ(errorOf([] { playNamedSound("Sounds/ding.wav"); }), "");
    ASSERT_EQ(fake.played.size(), 1u);
    EXPECT_EQ(std::filesystem::weakly_canonical(fake.played[0]),
              std::filesystem::weakly_canonical(sound("ding.wav")));
    EXPECT_EQ(errorOf([] { startNamedSound("Sounds/nosuch.wav"); }),
              missingMessage("Sounds/nosuch.wav"));
}

// Ended sounds are freed on a thread of their own: waits, within bounds, for `done`.
bool eventually(const std::function<bool()>& done) {
    // Sleeps at most 500 times for 2 ms, so it gives up after about a second or somewhat more.
    // `done` is asked again after the loop, so it must stay true once it has become true.
    for (int i = 0; i < 500 && !done(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

TEST_F(SoundLogicTest, StartedSoundsAreFreedWhenTheyEndOrAreStopped) {
    nuvik::StartedSounds& started = nuvik::startedSounds();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(errorOf([] { startNamedSound("ding.wav"); }), "");
    EXPECT_EQ(started.held(), 3u);

    // Ends the middle sound, so that removing the wrong entry, such as the oldest, would show in
    // the numbers freed.
    fake.ends[1]();  // as from a streaming thread
    EXPECT_TRUE(eventually([&] { return started.held() == 2; }));
    // Freed by the freeing thread once it has let go of the sound's entry.
    EXPECT_TRUE(eventually([&] { return fake.freedSounds() == std::vector<int>{1}; }))
        << testing::PrintToString(fake.freedSounds());

    fake.ends[1]();  // a second report of the same end changes nothing
    stopNamedSounds();
    EXPECT_EQ(started.held(), 0u);
    // Sound 1 went first by ending, then the stop frees the rest in the order they were started.
    // No waiting is needed here, as the stop frees them before it returns.
    EXPECT_EQ(fake.freedSounds(), (std::vector<int>{1, 0, 2}));
    fake.ends[0]();  // an end that comes after the stop finds nothing
    stopNamedSounds();
    EXPECT_EQ(fake.freedSounds().size(), 3u);
}

TEST_F(SoundLogicTest, SoundThatEndsBeforeItsStartReturnsIsFreedToo) {
    // The end arrives while the unit is still inside startPlaying and has no sound to free yet. It
    // must remember the end, or the entry would be held for good.
    fake.endsAtOnce = true;
    EXPECT_EQ(errorOf([] { startNamedSound("ding.wav"); }), "");
    EXPECT_TRUE(eventually([] { return nuvik::startedSounds().held() == 0; }));
    EXPECT_TRUE(eventually([&] { return fake.freedSounds() == std::vector<int>{0}; }))
        << testing::PrintToString(fake.freedSounds());
}

TEST_F(SoundLogicTest, StartBeyondTheLimitStopsTheOldest) {
    const int limit = static_cast<int>(nuvik::StartedSounds::kMaxPlaying);
    for (int i = 0; i < limit + 3; i++)
        startNamedSound("ding.wav");
    EXPECT_EQ(nuvik::startedSounds().held(), nuvik::StartedSounds::kMaxPlaying);
    // Three starts above the limit push out the three oldest, 0, 1 and 2. The list is read without
    // waiting, so each of them must be freed before the start that displaced it returns.
    EXPECT_EQ(fake.freedSounds(), (std::vector<int>{0, 1, 2}));
    stopNamedSounds();
}

TEST_F(SoundLogicTest, StartReportsWhatPlayReportsUnderItsOwnName) {
    EXPECT_EQ(errorOf([] { startNamedSound("nosuch.wav"); }), missingMessage("nosuch.wav"));
    const std::pair<PlayOutcome, std::string> cases[] = {
        {{PlayOutcome::NOT_MEDIA_FILE, 4, ""}, "Not a sound file: ding.wav (the file is empty)"},
        {{PlayOutcome::NO_AUDIO, 0, ""}, "Not a wave file: ding.wav"},
        {{PlayOutcome::PLAYBACK_FAILED, 0, "busy"}, "startNamedSound: Cannot play ding.wav: busy"},
    };
    for (const auto& [outcome, message] : cases) {
        fake.outcome = outcome;
        EXPECT_EQ(errorOf([] { startNamedSound("ding.wav"); }), message);
    }
    // Failed starts must leave no entry behind, or they would use up places under the limit.
    EXPECT_EQ(nuvik::startedSounds().held(), 0u);
}

TEST_F(SoundLogicTest, SoundOffStopsStartedSoundsAndSilencesLaterStarts) {
    startNamedSound("ding.wav");
    startNamedSound("ding.wav");
    setSoundOn(false);
    // Switching off frees both sounds before it returns, so the count is read at once.
    EXPECT_EQ(fake.freedSounds().size(), 2u);
    EXPECT_EQ(errorOf([] { startNamedSound("nosuch.wav"); }), "");
    startNamedSound("ding.wav");
    EXPECT_EQ(fake.played.size(), 2u);
    EXPECT_EQ(nuvik::startedSounds().held(), 0u);
}

// Captures what the unit writes to standard error.
class CapturedErrors {
  public:
    // `text` must stay declared before `previous`: members are initialized in that order, and this
    // line already uses the buffer of `text`.
    CapturedErrors() : previous(std::cerr.rdbuf(text.rdbuf())) {}
    // The old buffer goes back before `text` is destroyed; otherwise std::cerr would write into a
    // dead buffer.
    ~CapturedErrors() { std::cerr.rdbuf(previous); }
    std::string str() const { return text.str(); }

  private:
    std::ostringstream text;
    std::streambuf* previous;
};

TEST_F(SoundLogicTest, NoDeviceIsSaidOnceAndEverySoundStillPlays) {
    for (bool device : {false, true}) {
        fake.device = device;
        // Setting the back end again makes the unit forget what it has said, so the second pass
        // would show a wrong message if there were one.
        nuvik::setSoundBackend(&fake);  // a new run of the audio system
        CapturedErrors errors;
        playNamedSound("ding.wav");
        startNamedSound("ding.wav");
        playNamedSound("ding.wav");
        EXPECT_EQ(errors.str(), device ? "" : "Sounds are silent: no audio device\n");
    }
    // Three sounds in each of the two passes, so the missing device kept none of them from the
    // back end.
    EXPECT_EQ(fake.played.size(), 6u);
    stopNamedSounds();
}

}  // namespace
