// zintu-command-line: --help and --version, answered before anything else runs.
#include "zintu-command-line.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#ifndef ZINTU_VERSION
#error "ZINTU_VERSION names the project's version"
#endif

// Builds the whole answer as text first, then writes it in one place, so that a failed write is
// noticed and turned into an exit status.
const char* const kZintuVersion = ZINTU_VERSION;

std::optional<int> answerInformationRequest(int argc, char** argv, const std::string& program,
                                            const std::string& help, int writeFailureStatus) {
    std::string answer;
    // The first request wins: "--version --help" prints the version.
    for (int i = 1; i < argc && answer.empty(); i++) {
        std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help") answer = help;
        if (arg == "--version") answer = program + " " + kZintuVersion + "\n";
    }
    if (answer.empty()) return std::nullopt;
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    // The flush forces the write now, before the stream is tested.
    std::cout << answer << std::flush;
    if (std::cout) return 0;
    std::cerr << "Error: " << program << ": Cannot write to standard output ("
              << (errno != 0 ? std::strerror(errno) : "the stream failed") << ")" << std::endl;
    return writeFailureStatus;
}
