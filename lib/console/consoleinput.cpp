// consoleinput: a line at a time from std::cin, prompts and second chances on
// std::cout, the end of the input reported through error.
#include "consoleinput.h"

#include <cmath>
#include <iostream>
#include <optional>

#include "error.h"
#include "strlib.h"
#include "strlibpriv.h"

namespace {

// Prints the prompt and reads one line for `caller`, which waits for
// `awaited`; the end of the input is an error rather than an empty answer.
std::string readLine(const std::string& caller, const std::string& prompt,
                     const std::string& awaited) {
    std::cout << prompt << std::flush;
    // A failed extraction the program made before (`std::cin >> n` on a word)
    // must not pass for the end of the input.
    std::cin.clear();
    std::string line;
    if (!std::getline(std::cin, line)) {
        // The prompt's line ends here, so the report starts a line of its own.
        if (!prompt.empty()) std::cout << std::endl;
        error(caller + ": End of input while waiting for " + awaited);
    }
    return line;
}

// Reads lines until `answerIn` finds an answer in one, printing what
// `complaintAbout` says of each line it refuses and then the prompt again.
template <typename AnswerIn, typename ComplaintAbout>
auto askUntilAnswered(const std::string& caller, const std::string& prompt,
                      const std::string& awaited, AnswerIn answerIn,
                      ComplaintAbout complaintAbout) {
    while (true) {
        const std::string line = readLine(caller, prompt, awaited);
        if (auto answer = answerIn(line)) return *answer;
        std::cout << complaintAbout(line) << std::endl;
    }
}

// A sign and digits alone: a whole number, if perhaps too large for an int.
bool isDigitString(const std::string& text) {
    std::size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (start == text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

std::optional<int> integerIn(const std::string& line) {
    int value = 0;
    if (nuvik::parseInteger(line, value)) return value;
    return std::nullopt;
}

std::string integerComplaint(const std::string& line) {
    if (isDigitString(trim(line))) {
        return "That number is out of range: please enter a whole number from -2147483648 "
               "to 2147483647.";
    }
    return "Please enter a whole number, such as 42 or -7.";
}

std::optional<double> realIn(const std::string& line) {
    double value = 0;
    if (nuvik::parseReal(line, value) && std::isfinite(value)) return value;
    return std::nullopt;
}

std::optional<bool> yesOrNoIn(const std::string& line) {
    const std::string answer = toLowerCase(trim(line));
    if (answer == "y" || answer == "yes") return true;
    if (answer == "n" || answer == "no") return false;
    return std::nullopt;
}

}  // namespace

std::string getLine(std::string prompt) {
    return readLine("getLine", prompt, "a line");
}

int getInteger(std::string prompt) {
    return askUntilAnswered("getInteger", prompt, "a whole number", integerIn, integerComplaint);
}

double getReal(std::string prompt) {
    return askUntilAnswered("getReal", prompt, "a number", realIn, [](const std::string&) {
        return "Please enter a number, such as 3.5, -2 or 1e6.";
    });
}

bool getYesOrNo(std::string prompt) {
    return askUntilAnswered("getYesOrNo", prompt, "yes or no", yesOrNoIn,
                            [](const std::string&) { return "Please answer yes or no."; });
}
