// zintu-command-line: the --help and --version answers both puzzle programs give.
#pragma once

#include <optional>
#include <string>

/// The two programs' version, the project's.
extern const char* const kZintuVersion;

/**
 * Answers "--help" or "--version" when one of them stands among the arguments before any
 * "--": writes `help`, or the program's name and version, to standard output. Returns
 * nothing when the command line asks for neither; 0 once the answer is written;
 * `writeFailureStatus` when it could not be, after saying why on standard error.
 */
std::optional<int> answerInformationRequest(int argc, char** argv, const std::string& program,
                                            const std::string& help, int writeFailureStatus);
