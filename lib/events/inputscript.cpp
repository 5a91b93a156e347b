// inputscript: the text form of scripted input, parsed line by line into
// steps, with one line of explanation for the first line that is not a step.
#include "inputscript.h"

#include "gevents.h"  // the special key codes

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace nuvik::inputscript {

namespace {

// The words of a step, after its time; each names what it is for the messages.
struct Verb {
    const char* device;  // "mouse", "key" or "line"
    const char* word;    // nullptr for line
    Action action;
};

constexpr Verb kVerbs[] = {
    {"mouse", "move", Action::MOUSE_MOVE},       {"mouse", "press", Action::MOUSE_PRESS},
    {"mouse", "release", Action::MOUSE_RELEASE}, {"mouse", "drag", Action::MOUSE_DRAG},
    {"mouse", "click", Action::MOUSE_CLICK},     {"key", "press", Action::KEY_PRESS},
    {"key", "release", Action::KEY_RELEASE},     {"key", "type", Action::KEY_TYPE},
};

struct NamedKey {
    const char* name;
    int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"ESCAPE", ESCAPE_KEY},
    {"BACKSPACE", BACKSPACE_KEY},
    {"TAB", TAB_KEY},
    {"RETURN", RETURN_KEY},
    {"CLEAR", CLEAR_KEY},
    {"ENTER", ENTER_KEY},
    {"UP_ARROW", UP_ARROW_KEY},
    {"DOWN_ARROW", DOWN_ARROW_KEY},
    {"LEFT_ARROW", LEFT_ARROW_KEY},
    {"RIGHT_ARROW", RIGHT_ARROW_KEY},
    {"UP", UP_ARROW_KEY},
    {"DOWN", DOWN_ARROW_KEY},
    {"LEFT", LEFT_ARROW_KEY},
    {"RIGHT", RIGHT_ARROW_KEY},
    {"HELP", HELP_KEY},
    {"HOME", HOME_KEY},
    {"PAGE_UP", PAGE_UP_KEY},
    {"PAGE_DOWN", PAGE_DOWN_KEY},
    {"DELETE", DELETE_KEY},
    {"END", END_KEY},
    {"SPACE", ' '},
};

// A fault in one line, reported with the file's name and the line's number.
struct LineFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Splits off the next word of `rest`, skipping the blanks before it.
std::string_view nextWord(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// A number of 0 or more written in decimals, the whole word; nothing otherwise.
std::optional<double> number(std::string_view word) {
    if (word.empty() ||
        !(std::isdigit(static_cast<unsigned char>(word.front())) || word.front() == '.')) {
        return std::nullopt;
    }
    double value = 0;
    auto [stop, failure] =
        std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
    if (failure != std::errc() || stop != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double readTime(std::string_view word, double previous) {
    const bool relative = !word.empty() && word.front() == '+';
    const std::optional<double> value = number(relative ? word.substr(1) : word);
    if (!value) {
        throw LineFault("the time \"" + std::string(word) +
                        "\" is not a number of milliseconds (such as 250, or +50 for 50 after "
                        "the line above)");
    }
    const double time = relative ? previous + *value : *value;
    if (time < previous) {
        throw LineFault("the time " + std::string(word) +
                        " comes before the line above's; steps go in time order");
    }
    return time;
}

double readCoordinate(std::string_view& rest, const char* axis) {
    const std::string_view word = nextWord(rest);
    if (word.empty()) throw LineFault(std::string("the ") + axis + " coordinate is missing");
    const std::optional<double> value = number(word);
    if (!value) {
        throw LineFault(std::string("the ") + axis + " coordinate \"" + std::string(word) +
                        "\" is not a number of pixels of 0 or more");
    }
    return *value;
}

// The code of one character written in UTF-8, as scripts are, or -1 for
// anything else: "é" is 0xE9, "€" 0x20AC.
int characterCodeOf(std::string_view text) {
    if (text.size() < 2 || text.size() > 4) return -1;
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length != text.size()) return -1;
    int code = lead & (0x7F >> length);
    for (const char c : text.substr(1)) {
        const auto next = static_cast<unsigned char>(c);
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

int readKey(std::string_view& rest) {
    const std::string_view word = nextWord(rest);
    if (word.empty()) throw LineFault("the key is missing (a character, or a name such as LEFT)");
    const int code = keyCodeNamed(word);
    if (code < 0 && characterCodeOf(word) > 0xFF) {
        throw LineFault("\"" + std::string(word) +
                        "\" is a character no key types here (keys type the characters of "
                        "Latin-1, such as é or ß)");
    }
    if (code < 0) {
        throw LineFault("no key is named \"" + std::string(word) +
                        "\" (a key is one character, SPACE, or a name such as LEFT, RETURN "
                        "or F1)");
    }
    return code;
}

void expectEnd(std::string_view rest) {
    const std::string_view extra = nextWord(rest);
    if (!extra.empty()) throw LineFault("unexpected \"" + std::string(extra) + "\" at the end");
}

// The text of a line before its comment, if any.
std::string_view withoutComment(std::string_view line) {
    return line.substr(0, std::min(line.find('#'), line.size()));
}

const Verb& readVerb(std::string_view& rest) {
    const std::string_view device = nextWord(rest);
    const std::string_view word = nextWord(rest);
    for (const Verb& verb : kVerbs) {
        if (device == verb.device && word == verb.word) return verb;
    }
    if (device == "mouse") {
        throw LineFault("the mouse can move, press, release, drag or click, not \"" +
                        std::string(word) + "\"");
    }
    if (device == "key") {
        throw LineFault("a key can press, release or type, not \"" + std::string(word) + "\"");
    }
    throw LineFault("\"" + std::string(device) +
                    "\" is not a step: a step is mouse, key or line after its time");
}

// One line of the script: a step, or nothing for a blank or comment line.
std::optional<Step> readLine(std::string_view line, double previousTime) {
    std::string_view rest = line;
    const std::string_view timeWord = nextWord(rest);
    if (timeWord.empty() || timeWord.front() == '#') return std::nullopt;
    Step step;
    step.time = readTime(timeWord, previousTime);

    std::string_view afterTime = rest;
    if (nextWord(afterTime) == "line") {
        // The typed text stands as written, blanks and '#' included; one
        // blank separates it from the word.
        step.action = Action::LINE;
        if (!afterTime.empty()) afterTime.remove_prefix(1);
        step.text = std::string(afterTime);
        return step;
    }
    rest = withoutComment(rest);
    if (std::string_view verbs = rest; nextWord(verbs).empty())
        throw LineFault("the time is not followed by a step");
    const Verb& verb = readVerb(rest);
    step.action = verb.action;
    if (std::strcmp(verb.device, "mouse") == 0) {
        step.x = readCoordinate(rest, "x");
        step.y = readCoordinate(rest, "y");
    } else {
        step.key = readKey(rest);
    }
    expectEnd(rest);
    return step;
}

std::string quoted(std::string_view line) {
    constexpr std::size_t kShown = 60;
    std::string shown(line.substr(0, kShown));
    if (line.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

}  // namespace

int keyCodeNamed(std::string_view name) {
    // Keys type the characters of Latin-1, as a keyboard's key records carry
    // them; U+00A0 is a blank, as the space is, which a key names SPACE.
    if (const int code = characterCodeOf(name); code > 0xA0 && code <= 0xFF) return code;
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name.front());
        return std::isgraph(c) ? c : -1;
    }
    std::string wanted = upper(name);
    if (wanted.size() > 4 && wanted.ends_with("_KEY")) wanted.resize(wanted.size() - 4);
    for (const NamedKey& key : kNamedKeys) {
        if (wanted == key.name) return key.code;
    }
    if (wanted.size() >= 2 && wanted.front() == 'F') {
        const std::optional<double> function = number(std::string_view(wanted).substr(1));
        if (function && *function >= 1 && *function <= 15 && *function == std::floor(*function) &&
            wanted.find('.') == std::string::npos) {
            return F1_KEY + static_cast<int>(*function) - 1;
        }
    }
    return -1;
}

bool keyTypesCharacter(int code) {
    if (code >= 0 && code <= 255) return true;
    return code == ESCAPE_KEY || code == BACKSPACE_KEY || code == TAB_KEY || code == RETURN_KEY ||
           code == ENTER_KEY || code == DELETE_KEY;
}

Parsed parse(std::string_view text, const std::string& fileName) {
    Parsed parsed;
    // The mark some editors put at the start of a UTF-8 file.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    double previousTime = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        try {
            std::optional<Step> step = readLine(line, previousTime);
            if (!step) continue;
            step->lineNumber = lineNumber;
            previousTime = step->time;
            parsed.steps.push_back(std::move(*step));
        } catch (const LineFault& fault) {
            parsed.steps.clear();
            parsed.problem = fileName + ":" + std::to_string(lineNumber) + ": " + fault.what() +
                             ", in " + quoted(line);
            return parsed;
        }
    }
    return parsed;
}

namespace {

Parsed unreadable(const std::string& path, int error) {
    Parsed parsed;
    parsed.problem = "cannot read " + path + " (" + std::strerror(error) + ")";
    return parsed;
}

}  // namespace

Parsed parseFile(const std::string& path) {
    // A folder opens as a file that reads as empty: a script of no steps.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) return unreadable(path, EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file) return unreadable(path, errno);
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}

}  // namespace nuvik::inputscript
