// scriptedinput-web: the page reads no input script yet (NUVIK_INPUT is a
// desktop setting): a page's input is the user's, and its steps never come.
#include "scriptedinput.h"
#include "scriptedsteps.h"

namespace nuvik::scriptedinput {

std::string load(const std::string&) {
    return "scripted input (NUVIK_INPUT) is not read in the browser";
}

bool running() {
    return false;
}

bool eventsAhead() {
    return false;
}

std::optional<std::string> nextTypedLine() {
    return std::nullopt;
}

std::optional<double> nextStepTime() {
    return std::nullopt;
}

void takeNextStep() {}

}  // namespace nuvik::scriptedinput
