// scriptedinput: a headless run's script, step by step: mouse and key steps
// go through the same handlers as real input, typed lines wait for the
// program's next read of standard input.
#include "scriptedinput.h"

#include "geventqueue.h"
#include "gkeystate.h"
#include "inputscript.h"
#include "scriptedsteps.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace nuvik::scriptedinput {

namespace {

using inputscript::Action;
using inputscript::Step;

// Taken by the program's threads; never destroyed, since they may read at exit.
struct Script {
    std::mutex lock;
    std::vector<Step> steps;
    std::size_t next = 0;           // the first step not yet taken
    std::size_t eventsLeft = 0;     // mouse and key steps not yet taken
    std::size_t linesLeft = 0;      // lines not yet taken from the steps
    std::deque<std::string> typed;  // lines due, not yet read
};

Script& script() {
    static Script& theScript = *new Script;
    return theScript;
}

// A key the script presses: told apart from the keyboard's by a bit no scan code has.
PhysicalKey scriptedKey(int code) {
    return 0x40000000u | static_cast<PhysicalKey>(code);
}

void pressKey(int code) {
    keyWentDown(scriptedKey(code), code);
    KeyEventHandler(true, code, inputscript::keyTypesCharacter(code));
}

void releaseKey(int code) {
    keyWentUp(scriptedKey(code), false);
    KeyEventHandler(false, code, inputscript::keyTypesCharacter(code));
}

void perform(const Step& step) {
    switch (step.action) {
        case Action::MOUSE_MOVE:
            MouseEventHandler(MouseKind::MOVED, step.x, step.y);
            break;
        case Action::MOUSE_PRESS:
            MouseEventHandler(MouseKind::DOWN, step.x, step.y);
            break;
        case Action::MOUSE_RELEASE:
            MouseEventHandler(MouseKind::UP, step.x, step.y);
            break;
        case Action::MOUSE_DRAG:
            MouseEventHandler(MouseKind::DRAGGED, step.x, step.y);
            break;
        case Action::MOUSE_CLICK:
            MouseEventHandler(MouseKind::DOWN, step.x, step.y);
            MouseEventHandler(MouseKind::UP, step.x, step.y);
            break;
        case Action::KEY_PRESS:
            pressKey(step.key);
            break;
        case Action::KEY_RELEASE:
            releaseKey(step.key);
            break;
        case Action::KEY_TYPE:
            pressKey(step.key);
            releaseKey(step.key);
            break;
        case Action::LINE:
            break;  // queued by takeNextStep
    }
}

}  // namespace

std::string load(const std::string& path) {
    inputscript::Parsed parsed = inputscript::parseFile(path);
    if (!parsed.problem.empty()) return parsed.problem;
    Script& loaded = script();
    std::lock_guard<std::mutex> hold(loaded.lock);
    loaded.steps = std::move(parsed.steps);
    loaded.next = 0;
    loaded.eventsLeft = loaded.linesLeft = 0;
    for (const Step& step : loaded.steps)
        ++(step.action == Action::LINE ? loaded.linesLeft : loaded.eventsLeft);
    return {};
}

bool running() {
    Script& running = script();
    std::lock_guard<std::mutex> hold(running.lock);
    return running.next < running.steps.size();
}

bool eventsAhead() {
    Script& ahead = script();
    std::lock_guard<std::mutex> hold(ahead.lock);
    return ahead.eventsLeft > 0;
}

std::optional<double> nextStepTime() {
    Script& due = script();
    std::lock_guard<std::mutex> hold(due.lock);
    if (due.next == due.steps.size()) return std::nullopt;
    return due.steps[due.next].time;
}

void takeNextStep() {
    Step step;
    {
        Script& taken = script();
        std::lock_guard<std::mutex> hold(taken.lock);
        if (taken.next == taken.steps.size()) return;
        step = std::move(taken.steps[taken.next++]);
        if (step.action == Action::LINE) {
            --taken.linesLeft;
            taken.typed.push_back(std::move(step.text) + "\n");
            return;
        }
        --taken.eventsLeft;
    }
    // Outside the lock: the handlers post into the queue, which has its own.
    perform(step);
}

std::optional<std::string> nextTypedLine() {
    Script& lines = script();
    while (true) {
        {
            std::lock_guard<std::mutex> hold(lines.lock);
            if (!lines.typed.empty()) {
                std::string line = std::move(lines.typed.front());
                lines.typed.pop_front();
                return line;
            }
            if (lines.linesLeft == 0) return std::nullopt;
        }
        // The steps up to the line happen first, on the clock moved on to it.
        advanceToNextScriptedStep();
    }
}

}  // namespace nuvik::scriptedinput
