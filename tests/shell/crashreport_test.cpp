// crashreport_test: the text of crash reports, and the program's frames of a stack.
#include "crashreport.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using nuvik::crashreport::StackFrame;

// Checks crash report text and the trimming of stacks against fixed expected strings, using
// invented frames instead of a real crash. Frames run from the innermost outwards, and each test
// builds its own, so no order between tests matters. The last tests join the pieces: the cause
// from faultCause is handed to crashReport, which places it under the signal's line.
StackFrame inSource(const std::string& function, const std::string& file, int line) {
    return {function, file, line, "program", 0x1000};
}

// Without a file and line, a report can give only the module beside the function's name.
StackFrame inLibrary(const std::string& function, const std::string& module) {
    return {function, "", 0, module, 0x2000};
}

TEST(CrashReport, NamesEachFatalSignalInWordsAndSymbol) {
    // The last case has no wording, so its number is printed; SIGUSR1 is 10 on common Linux
    // platforms, not on all systems.
    const std::pair<int, const char*> cases[] = {
        {SIGSEGV, "Error: the program crashed: Segmentation fault (SIGSEGV)"},
        {SIGBUS, "Error: the program crashed: Bus error (SIGBUS)"},
        {SIGFPE, "Error: the program crashed: Arithmetic error (SIGFPE)"},
        {SIGILL, "Error: the program crashed: Illegal instruction (SIGILL)"},
        {SIGABRT, "Error: the program crashed: Aborted (SIGABRT)"},
        {SIGUSR1, "Error: the program crashed: Signal 10"},
    };
    for (const auto& [signal, line] : cases) {
        EXPECT_EQ(nuvik::crashreport::crashedLine(signal), line);
    }
}

TEST(CrashReport, KeepsFramesUpToMainAndDropsTheShellsBelowIt) {
    // Of five frames the first three stay. Main() itself is kept as the outermost, while its
    // callers mainWrapper() and start_thread are dropped.
    const std::vector<StackFrame> stack = {
        inLibrary("raise", "libc.so.6"),
        inSource("check(int)", "/src/prog.cpp", 7),
        inSource("Main()", "/src/prog.cpp", 12),
        inSource("mainWrapper()", "/nuvik/startup.cpp", 14),
        inLibrary("start_thread", "libc.so.6"),
    };
    const std::vector<StackFrame> kept = nuvik::crashreport::programFrames(stack);
    // Must hold before back() is called, which needs a non-empty vector.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.back().function, "Main()");

    // A thread the program started has no Main: all of it is shown.
    const std::vector<StackFrame> thread(stack.begin(), stack.begin() + 2);
    EXPECT_EQ(nuvik::crashreport::programFrames(thread).size(), 2u);
}

TEST(CrashReport, OneLinePerFrameWithWhatIsKnownOfIt) {
    // The last two frames have no function name, so their addresses are printed in hexadecimal,
    // with the module if there is one.
    const std::vector<StackFrame> frames = {
        inSource("secondValue(Node const*)", "/src/list.cpp", 10),
        inLibrary("abort", "libc.so.6"),
        {"", "", 0, "libfoo.so", 0xabc},
        {"", "", 0, "", 0xdef},
    };
    EXPECT_EQ(nuvik::crashreport::crashReport(SIGSEGV, "", frames, false),
              "Error: the program crashed: Segmentation fault (SIGSEGV)\n"
              "  secondValue(Node const*) at /src/list.cpp:10\n"
              "  abort in libc.so.6\n"
              "  0xabc in libfoo.so\n"
              "  0xdef\n");
}

TEST(CrashReport, EndlessRecursionShowsTheRepeatedFrameOnceAndTheCause) {
    std::vector<StackFrame> frames = {inSource("countDown(int)", "/src/count.cpp", 4)};
    frames.insert(frames.end(), 300, inSource("countDown(int)", "/src/count.cpp", 8));
    // The final true turns a plain SIGSEGV into a stack overflow; the test below passes false with
    // the same code and gets no cause.
    const std::string cause = nuvik::crashreport::faultCause(SIGSEGV, SEGV_MAPERR, true);
    EXPECT_EQ(nuvik::crashreport::crashReport(SIGSEGV, cause, frames, true),
              "Error: the program crashed: Segmentation fault (SIGSEGV)\n"
              "  (stack overflow: functions called each other too deeply, perhaps endlessly)\n"
              "  countDown(int) at /src/count.cpp:4\n"
              "  countDown(int) at /src/count.cpp:8\n"
              "  ... the same frame 299 more times\n"
              "  ... deeper frames not shown\n");
}

TEST(CrashReport, CauseOnlyWhenTheSignalTellsIt) {
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGFPE, FPE_INTDIV, false),
              "integer division by zero");
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGFPE, FPE_FLTDIV, false), "");
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGSEGV, SEGV_MAPERR, false), "");
    // True explains nothing here, because the signal is not SIGSEGV.
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGABRT, SI_TKILL, true), "");
}

}  // namespace
