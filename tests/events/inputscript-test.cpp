// inputscript-test: the script's text form, a table of lines and what each
// reads as, or the fault reported for it with its file and line.
#include "inputscript.h"

#include "gevents.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using nuvik::inputscript::Action;
using nuvik::inputscript::parse;
using nuvik::inputscript::Step;

// The key actions get a "key-" prefix so that a key press and a mouse press read differently in
// the expected texts.
const char* actionName(Action action) {
    switch (action) {
        case Action::MOUSE_MOVE:
            return "move";
        case Action::MOUSE_PRESS:
            return "press";
        case Action::MOUSE_RELEASE:
            return "release";
        case Action::MOUSE_DRAG:
            return "drag";
        case Action::MOUSE_CLICK:
            return "click";
        case Action::KEY_PRESS:
            return "key-press";
        case Action::KEY_RELEASE:
            return "key-release";
        case Action::KEY_TYPE:
            return "key-type";
        case Action::LINE:
            return "line";
    }
    // Reached only by a value that matches no case, so an action missing from the switch shows up
    // as a failed comparison.
    return "?";
}

// Each step as "time action arguments @line", one per line.
std::string describe(const std::string& text) {
    // The script is passed as text; the name is there for the problem message, which starts with
    // it and the line number, as in "script.txt:2:".
    const nuvik::inputscript::Parsed parsed = parse(text, "script.txt");
    // A problem replaces the whole listing, so a case whose second line is at fault expects
    // nothing of the good first line.
    if (!parsed.problem.empty()) return parsed.problem;
    std::ostringstream out;
    for (const Step& step : parsed.steps) {
        out << step.time << " " << actionName(step.action);
        // LINE is tested first because the next test goes by the order of the enumerators. That
        // one needs the key actions to stand at or after KEY_PRESS and the mouse actions before
        // it; a new action put elsewhere would print the wrong fields.
        if (step.action == Action::LINE) {
            out << " [" << step.text << "]";
        } else if (step.action >= Action::KEY_PRESS) {
            // The key prints as its numeric code: 97 for a, 264 for LEFT.
            out << " " << step.key;
        } else {
            // Coordinates use the stream's default format, so 5.5 prints as "5.5" and 6 as "6".
            out << " " << step.x << "," << step.y;
        }
        // Line numbers start at 1 and count blank and comment lines too: a click after three such
        // lines is @4.
        out << " @" << step.lineNumber << "\n";
    }
    return out.str();
}

// One row of the table; the label is printed only when the comparison fails, to tell which row it
// was.
struct ScriptCase {
    const char* label;
    const char* text;
    const char* reads;  // the steps, or the problem
};

// Times come out absolute: after a step at 5, "+5" reads as 10. Two steps may share a time, as the
// release and click at 20 do, but 50 after 100 is a fault. Only the one blank after the word line
// is taken off, so a second blank stays in the text. A character keeps its case (a is 97, A is
// 65), while key names are matched in any case. Each fault ends by quoting the line it was found
// in.
TEST(InputScript, ReadsEachStepOrNamesTheFileAndLineAtFault) {
    const ScriptCase cases[] = {
        {"every mouse step, relative times",
         "0 mouse move 1 2\n+5 mouse press 3 4\n+5 mouse drag 5.5 6\n20 mouse release 7 8\n"
         "20 mouse click 9 10\n",
         "0 move 1,2 @1\n5 press 3,4 @2\n10 drag 5.5,6 @3\n20 release 7,8 @4\n20 click 9,10 @5\n"},
        {"keys by character and by name, any case, with or without _KEY",
         "0 key press a\n0 key release A\n1 key type left\n2 key type LEFT_ARROW_KEY\n"
         "3 key press F12\n4 key type space\n5 key press Return\n",
         "0 key-press 97 @1\n0 key-release 65 @2\n1 key-type 264 @3\n2 key-type 264 @4\n"
         "3 key-press 283 @5\n4 key-type 32 @6\n5 key-press 259 @7\n"},
        {"typed lines keep their blanks and '#', and may be empty",
         "0 line Ada  Lovelace # not a comment\n1 line\n2 line  two blanks before\n",
         "0 line [Ada  Lovelace # not a comment] @1\n1 line [] @2\n2 line [ two blanks before] "
         "@3\n"},
        {"blank and comment lines, comments after a step, CR LF line ends",
         "# a script\n\n   \r\n10 mouse click 1 1   # the start\r\n  # done\n",
         "10 click 1,1 @4\n"},
        {"no line end after the last step", "7 key type x", "7 key-type 120 @1\n"},
        {"characters of Latin-1 beyond ASCII, in UTF-8", "0 key type \u00e9\n1 key press \u00df\n",
         "0 key-type 233 @1\n1 key-press 223 @2\n"},
        {"a UTF-8 byte order mark before the first step",
         "\xEF\xBB\xBF"
         "5 key type x\n",
         "5 key-type 120 @1\n"},
        {"an empty script", "", ""},
        {"a time that goes back", "100 mouse click 1 1\n50 key type a\n",
         "script.txt:2: the time 50 comes before the line above's; steps go in time order, in "
         "\"50 key type a\""},
        {"a time that is no number", "soon mouse click 1 1\n",
         "script.txt:1: the time \"soon\" is not a number of milliseconds (such as 250, or +50 "
         "for 50 after the line above), in \"soon mouse click 1 1\""},
        {"a negative time", "-5 key type a\n",
         "script.txt:1: the time \"-5\" is not a number of milliseconds (such as 250, or +50 for "
         "50 after the line above), in \"-5 key type a\""},
        {"an unknown device", "0 mouse click 1 1\n5 touch 1 2\n",
         "script.txt:2: \"touch\" is not a step: a step is mouse, key or line after its time, in "
         "\"5 touch 1 2\""},
        {"an unknown mouse action", "0 mouse clik 1 2\n",
         "script.txt:1: the mouse can move, press, release, drag or click, not \"clik\", in \"0 "
         "mouse clik 1 2\""},
        {"an unknown key action", "0 key hold a\n",
         "script.txt:1: a key can press, release or type, not \"hold\", in \"0 key hold a\""},
        {"a missing coordinate", "0 mouse click 1\n",
         "script.txt:1: the y coordinate is missing, in \"0 mouse click 1\""},
        {"a negative coordinate", "0 mouse move -1 4\n",
         "script.txt:1: the x coordinate \"-1\" is not a number of pixels of 0 or more, in \"0 "
         "mouse move -1 4\""},
        {"words after the step", "0 mouse move 1 4 5\n",
         "script.txt:1: unexpected \"5\" at the end, in \"0 mouse move 1 4 5\""},
        {"an unknown key", "0 key type LEFTARROW\n",
         "script.txt:1: no key is named \"LEFTARROW\" (a key is one character, SPACE, or a name "
         "such as LEFT, RETURN or F1), in \"0 key type LEFTARROW\""},
        {"a function key beyond F15", "0 key type F16\n",
         "script.txt:1: no key is named \"F16\" (a key is one character, SPACE, or a name such as "
         "LEFT, RETURN or F1), in \"0 key type F16\""},
        {"a character beyond Latin-1", "0 key type \u20ac\n",
         "script.txt:1: \"\u20ac\" is a character no key types here (keys type the characters "
         "of Latin-1, such as \u00e9 or \u00df), in \"0 key type \u20ac\""},
        {"a missing key", "0 key press\n",
         "script.txt:1: the key is missing (a character, or a name such as LEFT), in \"0 key "
         "press\""},
        {"a time alone", "0\n", "script.txt:1: the time is not followed by a step, in \"0\""},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every row that differs.
    for (const ScriptCase& c : cases) {
        EXPECT_EQ(describe(c.text), c.reads) << c.label;
    }
}

// The line has 108 characters: 8 for "0 mouse " and 100 x's. A quotation of its first 60
// characters, which is those 8 and 52 x's, followed by three dots, meets both checks. The first
// check looks for the start of the quoted line, since the message also names the unknown action.
TEST(InputScript, LongLinesAreShortenedInTheProblem) {
    const std::string line = "0 mouse " + std::string(100, 'x');
    const std::string problem = parse(line, "long.txt").problem;
    EXPECT_NE(problem.find("in \"0 mouse xxx"), std::string::npos) << problem;
    EXPECT_TRUE(problem.ends_with(std::string(52, 'x') + "...\"")) << problem;
}

// The two paths fail in different ways. The first does not exist, while on Linux a directory can
// be opened for reading and gives its error only when it is read. The texts in brackets are the
// system's own error messages.
TEST(InputScript, AnUnreadableFileIsNamed) {
    EXPECT_EQ(nuvik::inputscript::parseFile("/nonexistent/clicks.txt").problem,
              "cannot read /nonexistent/clicks.txt (No such file or directory)");
    EXPECT_EQ(nuvik::inputscript::parseFile("/").problem, "cannot read / (Is a directory)");
}

// RETURN_KEY counts as typing a character although its code, 259 in the table above, lies beyond
// the character codes 0 to 255. A check of the code's range alone would therefore not do.
TEST(InputScript, KeysThatTypeACharacter) {
    EXPECT_TRUE(nuvik::inputscript::keyTypesCharacter('a'));
    EXPECT_TRUE(nuvik::inputscript::keyTypesCharacter(RETURN_KEY));
    EXPECT_FALSE(nuvik::inputscript::keyTypesCharacter(LEFT_ARROW_KEY));
    EXPECT_FALSE(nuvik::inputscript::keyTypesCharacter(F1_KEY));
}

}  // namespace
