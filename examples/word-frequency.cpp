// word-frequency: counts the words of the lines typed into the console and
// lists them in alphabetical order, each with how often it came.
#include <iostream>
#include <string>

#include "map.h"
#include "strlib.h"

using namespace std;

// Letters make words, and so do bytes of UTF-8 characters such as é; an
// apostrophe inside a word ("don't") belongs to it.
bool isWordCharacter(char c, const string& wordSoFar) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool beyondAscii = static_cast<unsigned char>(c) >= 128;
    return letter || beyondAscii || (c == '\'' && wordSoFar != "");
}

// Adds each word of the line, in lower case, to the counts.
void countWords(string line, Map<string, int>& counts) {
    string word;
    for (char c : line + " ") {
        if (isWordCharacter(c, word)) {
            word += c;
        } else if (word != "") {
            counts[toLowerCase(word)]++;
            word = "";
        }
    }
}

int Main() {
    cout << "Type some lines of text; an empty line ends them." << endl;
    Map<string, int> counts;
    string line;
    while (getline(cin, line) && line != "") {
        countWords(line, counts);
    }

    cout << counts.size() << " different words:" << endl;
    for (string w : counts) {
        cout << "  " << w << ": " << counts.get(w) << endl;
    }
    cout << counts << endl;
    return 0;
}
