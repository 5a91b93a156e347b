// scriptedstdin: a stdio stream over the script's typed lines, then over
// descriptor 0, for runs without a console.
#include "scriptedstdin.h"

#include <unistd.h>

#include <ext/stdio_sync_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>

namespace nuvik {

namespace {

struct ScriptedInput {
    std::optional<std::string> (*nextLine)();
    std::string unread;
    bool linesDone = false;
};

ssize_t readScriptedInput(void* cookie, char* buf, size_t n) {
    auto& input = *static_cast<ScriptedInput*>(cookie);
    if (input.unread.empty() && !input.linesDone) {
        if (std::optional<std::string> line = input.nextLine()) {
            input.unread = std::move(*line);
        } else {
            input.linesDone = true;
        }
    }
    if (input.linesDone && input.unread.empty()) {
        ssize_t result;
        do {
            result = ::read(STDIN_FILENO, buf, n);
        } while (result < 0 && errno == EINTR);
        return result;
    }
    const std::size_t count = std::min(n, input.unread.size());
    input.unread.copy(buf, count);
    input.unread.erase(0, count);
    return static_cast<ssize_t>(count);
}

// The stream's cookie, never freed: held here too, so that leak checks at
// exit see it in use.
ScriptedInput* scriptedInput = nullptr;

}  // namespace

void readStandardInputFrom(std::optional<std::string> (*nextLine)()) {
    // Never freed: the standard streams are read until the very end of exit.
    auto* input = new ScriptedInput{nextLine, {}, false};
    FILE* stream = fopencookie(input, "r", {readScriptedInput, nullptr, nullptr, nullptr});
    if (stream == nullptr) {
        delete input;
        return;
    }
    scriptedInput = input;
    stdin = stream;
    std::cin.rdbuf(new __gnu_cxx::stdio_sync_filebuf<char>(stream));
}

}  // namespace nuvik
