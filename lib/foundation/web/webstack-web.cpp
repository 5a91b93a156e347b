// webstack-web: the program's functions on the stack, from the browser's
// stack of the calling thread (each line "at Main() (...wasm-function...)").
// Names get numbers of their own, kept for the process, so that a report can
// note a stack as numbers and name it only when it is shown.
#include "webstack.h"

#include <emscripten/emscripten.h>  // emscripten_get_callstack

#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nuvik::webstack {

namespace {

struct Names {
    std::mutex lock;
    std::vector<std::string> byNumber;  // number n names byNumber[n - 1]
    std::unordered_map<std::string, std::uintptr_t> numbers;
};

Names& names() {
    static Names& all = *new Names;  // used until the process ends
    return all;
}

std::uintptr_t numberOf(const std::string& name) {
    std::lock_guard<std::mutex> hold(names().lock);
    auto [found, added] = names().numbers.try_emplace(name, names().byNumber.size() + 1);
    if (added) names().byNumber.push_back(name);
    return found->second;
}

// The library's, the C++ runtime's and the page's own frames are not the program's.
bool programsOwn(std::string_view name) {
    for (std::string_view other : {"nuvik::", "error(", "ErrorException::", "mainWrapper(",
                                   "std::", "__", "emscripten", "invoke_", "dynCall", "abi::"}) {
        if (name.substr(0, other.size()) == other) return false;
    }
    return true;
}

// The function of one line of the browser's stack, or empty for a frame of
// its script.
std::string_view functionOf(std::string_view line) {
    const std::size_t at = line.find("at ");
    const std::size_t place = line.rfind(" (");
    if (at == std::string_view::npos || place == std::string_view::npos || place < at + 3 ||
        line.find("wasm", place) == std::string_view::npos) {
        return {};
    }
    std::string_view name = line.substr(at + 3, place - at - 3);
    if (!name.empty() && name.front() == '$') name.remove_prefix(1);
    return name;
}

}  // namespace

std::size_t noteFunctions(void** into, std::size_t capacity) {
    static thread_local char text[16384];
    emscripten_get_callstack(EM_LOG_C_STACK, text, sizeof text);
    std::size_t count = 0;
    std::string_view rest(text);
    while (!rest.empty() && count < capacity) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string_view name = functionOf(line);
        if (name.empty() || !programsOwn(name)) continue;
        into[count++] = reinterpret_cast<void*>(numberOf(std::string(name)));
        if (name == "Main()") break;  // the frames below it are the shell's
    }
    return count;
}

std::string functionNamed(std::uintptr_t number) {
    std::lock_guard<std::mutex> hold(names().lock);
    if (number == 0 || number > names().byNumber.size()) return "";
    return names().byNumber[number - 1];
}

}  // namespace nuvik::webstack
