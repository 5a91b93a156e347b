// Playing a sound on the GUI thread, as programs without a console do, keeps
// the GUI's events served while the sound plays.
#include "sound.h"
#include "soundtest-support.h"

#include "guitest.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>

namespace {

class SoundGuiThreadTest : public soundtest::SoundFolderTest {};

TEST_F(SoundGuiThreadTest, TimersFireWhileASoundPlaysOnTheGuiThread) {
    setenv("NUVIK_AUDIO_SINK", "fakesink sync=true", 1);
    soundtest::writeWav(sound("tone.wav"), soundtest::sineSamples(440, 0.4));
    int ticks = 0;
    std::string message;
    guitest::onGuiThread([&] {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ticks++; });
        timer.start(20);
        message = soundtest::errorOf([] { playNamedSound("tone.wav"); });
    });
    EXPECT_EQ(message, "");
    EXPECT_GE(ticks, 5);
}

}  // namespace
