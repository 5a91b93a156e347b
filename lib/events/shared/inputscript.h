// inputscript: the scripted input of a headless run (NUVIK_INPUT), read from
// its text form. Portable and free of any back end: every front end that runs
// programs without a user reads scripts through it.
//
// One step a line: a time in milliseconds on the program's clock (or +N, N
// after the line above), then what happens:
//     0     mouse move 120 80        (also press, release, drag, click)
//     +50   key press LEFT           (also release; type = press and release)
//     900   line Alice               (a line typed on standard input)
// Blank lines and everything after a '#' outside a typed line are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nuvik::inputscript {

/// What one step of a script does.
enum class Action {
    MOUSE_MOVE,
    MOUSE_PRESS,
    MOUSE_RELEASE,
    MOUSE_DRAG,
    MOUSE_CLICK,  // a press and a release at one place
    KEY_PRESS,
    KEY_RELEASE,
    KEY_TYPE,  // a press and a release of one key
    LINE,      // a line typed on standard input
};

/// One step: when it happens on the program's clock, and what.
struct Step {
    double time = 0;  // milliseconds, never less than the step before
    Action action = Action::MOUSE_MOVE;
    double x = 0;  // mouse steps: window coordinates, 0 or more
    double y = 0;
    int key = 0;         // key steps: a character code (0 to 255) or a SpecialKeyCode
    std::string text;    // LINE: the line, without its line end
    int lineNumber = 0;  // where the step stands in its file
};

/// A script read from its text, or what is wrong with it.
struct Parsed {
    std::vector<Step> steps;  // in time order
    /// Empty when the text is a script; else one line naming the file, the
    /// line and the fault ("clicks.txt:3: ...").
    std::string problem;
};

/// Reads the script `text`; `fileName` names it in a problem.
Parsed parse(std::string_view text, const std::string& fileName);

/// Reads the script in the file at `path`.
Parsed parseFile(const std::string& path);

/// The key code a script's key name stands for: one printable character
/// stands for itself, SPACE for ' ', and the special keys go by their names
/// with or without _KEY (LEFT, LEFT_ARROW, LEFT_ARROW_KEY, F1, ESCAPE, ...),
/// in any case. -1 for a name no key has.
int keyCodeNamed(std::string_view name);

/// Whether pressing the key `code` types a character, as a keyboard's does:
/// the characters, and Escape, Backspace, Tab, Return, Enter and Delete.
bool keyTypesCharacter(int code);

}  // namespace nuvik::inputscript
