// keystate-test: isKeyDown from the presses, releases and focus losses the
// input back end reports, without a display.
#include "gevents.h"

#include "gkeystate.h"

#include "errortest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nuvik::allKeysWentUp;
using nuvik::keyWentDown;
using nuvik::keyWentUp;

class KeyState : public CatchableErrors {
  protected:
    void TearDown() override {
        allKeysWentUp();
        CatchableErrors::TearDown();
    }
};

// Scan codes of two keys on the keyboard.
constexpr nuvik::PhysicalKey kKeyA = 38;
constexpr nuvik::PhysicalKey kShiftedOne = 10;
constexpr nuvik::PhysicalKey kLeft = 113;

TEST_F(KeyState, KeyIsDownFromItsPressToItsRelease) {
    EXPECT_FALSE(isKeyDown(LEFT_ARROW_KEY));
    keyWentDown(kLeft, LEFT_ARROW_KEY);
    EXPECT_TRUE(isKeyDown(LEFT_ARROW_KEY));
    EXPECT_FALSE(isKeyDown(RIGHT_ARROW_KEY));
    EXPECT_EQ(keyWentUp(kLeft, false), LEFT_ARROW_KEY);
    EXPECT_FALSE(isKeyDown(LEFT_ARROW_KEY));
    EXPECT_EQ(keyWentUp(kLeft, false), -1);  // a release without a press
}

// A held key repeats as release and press pairs: it never reads as up between them.
TEST_F(KeyState, RepeatedReleasesLeaveTheKeyDown) {
    keyWentDown(kKeyA, 'a');
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(keyWentUp(kKeyA, true), 'a');
        EXPECT_TRUE(isKeyDown('a'));
        keyWentDown(kKeyA, 'a');
    }
    keyWentUp(kKeyA, false);
    EXPECT_FALSE(isKeyDown('a'));
}

// Shift pressed while 'a' repeats: the key now types 'A', and 'a' is up.
TEST_F(KeyState, RepeatWithAnotherCodeMovesTheKeyToIt) {
    keyWentDown(kKeyA, 'a');
    keyWentUp(kKeyA, true);
    keyWentDown(kKeyA, 'A');
    EXPECT_FALSE(isKeyDown('a'));
    EXPECT_TRUE(isKeyDown('A'));
    EXPECT_EQ(keyWentUp(kKeyA, false), 'A');
    EXPECT_FALSE(isKeyDown('A'));
}

// Two keys that type the same code: the code is down until both are up.
TEST_F(KeyState, CodeHeldByTwoKeysStaysDownUntilBothAreUp) {
    keyWentDown(kShiftedOne, '!');
    keyWentDown(kKeyA, '!');
    keyWentUp(kShiftedOne, false);
    EXPECT_TRUE(isKeyDown('!'));
    keyWentUp(kKeyA, false);
    EXPECT_FALSE(isKeyDown('!'));
}

TEST_F(KeyState, FocusLossLetsEveryKeyGo) {
    keyWentDown(kKeyA, 'a');
    keyWentDown(kLeft, LEFT_ARROW_KEY);
    allKeysWentUp();
    EXPECT_FALSE(isKeyDown('a'));
    EXPECT_FALSE(isKeyDown(LEFT_ARROW_KEY));
    // The release that comes back to the window later finds nothing held.
    EXPECT_EQ(keyWentUp(kKeyA, false), -1);
}

TEST_F(KeyState, CodesNoKeyCarriesAreReported) {
    keyWentDown(kKeyA, 0);  // Shift, say: a key without a code
    EXPECT_FALSE(isKeyDown(0));
    EXPECT_FALSE(isKeyDown(255));
    EXPECT_FALSE(isKeyDown(F15_KEY));
    const std::string expected =
        "isKeyDown: Key code must be a character code from 0 to 255 or a special key code "
        "from 256 to 286 (";
    for (int bad : {-1, -23, F15_KEY + 1, 100000}) {
        EXPECT_EQ(errorMessageOf([&] { isKeyDown(bad); }), expected + std::to_string(bad) + ")");
    }
}

}  // namespace
