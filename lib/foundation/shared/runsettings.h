// runsettings: the settings of a run that graders use, read once from the
// environment: headless runs, the pause scale and the random seed.
#pragma once

#include <optional>
#include <string>

namespace nuvik::runsettings {

/// What is wrong with the settings, as one line ("NUVIK_SEED must be ...");
/// empty when every setting can be used. An unusable setting acts as unset.
std::string problem();

/// NUVIK_PAUSE_SCALE: the factor every pause and timer interval is scaled by, 1 when unset.
double pauseScale();

/// NUVIK_SEED: the seed the random numbers start from, when set.
std::optional<int> seed();

/// NUVIK_HEADLESS=1: run without a display when none is reachable.
bool headlessAsked();

/// True once the shell has chosen a run without a display or console: no
/// input arrives, waitForClick returns at once and sounds are silent.
bool headless();

/// The shell's choice, made at start-up before the program thread starts.
void setHeadless(bool headless);

}  // namespace nuvik::runsettings
