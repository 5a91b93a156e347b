// crashreport-test: the text of crash reports, and the program's frames of a stack.
#include "crashreport.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using nuvik::crashreport::programFrames;
using nuvik::crashreport::StackFrame;

// Builds a frame with full debug information. Module and address are the same in every such frame,
// so two of them differ only by function, file or line. The repeat and cycle tests below rely on
// that to make frames that match exactly.
StackFrame inSource(const std::string& function, const std::string& file, int line) {
    return {function, file, line, "program", 0x1000};
}

StackFrame inLibrary(const std::string& function, const std::string& module) {
    return {function, "", 0, module, 0x2000};
}

// The first five signals have wording of their own. SIGUSR1 has none and checks the fallback,
// which prints the bare number. The expected 10 is that signal's number on Linux for x86 and ARM.
TEST(CrashReport, NamesEachFatalSignalInWordsAndSymbol) {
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

// Stacks are listed innermost frame first, so what lies below Main comes after it in the vector.
// Of the five frames here, raise, check(int) and Main() stay, while mainWrapper() and start_thread
// go. The library frame at the top also stays, since shortening that part is left to frameLines.
TEST(CrashReport, KeepsFramesUpToMainAndDropsTheShellsBelowIt) {
    const std::vector<StackFrame> stack = {
        inLibrary("raise", "libc.so.6"),
        inSource("check(int)", "/src/prog.cpp", 7),
        inSource("Main()", "/src/prog.cpp", 12),
        inSource("mainWrapper()", "/nuvik/startup.cpp", 14),
        inLibrary("start_thread", "libc.so.6"),
    };
    const std::vector<StackFrame> kept = nuvik::crashreport::programFrames(stack);
    // An assertion that ends the test on failure, because calling back() on an empty vector is
    // undefined.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.back().function, "Main()");

    // A thread the program started has no Main: all of it is shown.
    const std::vector<StackFrame> thread(stack.begin(), stack.begin() + 2);
    // The slice holds raise and check(int) only. With no Main to cut at, both must come back.
    EXPECT_EQ(nuvik::crashreport::programFrames(thread).size(), 2u);
}

// A thread's stack ends in layers that are not the program's: the standard library's call
// wrappers, the library's own nuvik_thread_entry and the C library's thread start. The wrappers
// carry source positions in the C++ headers, so having a file is not enough to count as the
// program's frame. Of seven frames only countWords is left.
TEST(CrashReport, OnAStartedThreadKeepsTheFramesFromItsStartFunctionInwards) {
    const std::vector<StackFrame> stack = {
        inSource("countWords(Tally&)", "/src/words.cpp", 10),
        inSource(
            "void std::__invoke_impl<void, void (*)(Tally&), std::reference_wrapper<Tally> >(...)",
            "/usr/include/c++/12/bits/invoke.h", 61),
        inSource("std::thread::_State_impl<...>::_M_run()", "/usr/include/c++/12/bits/std_thread.h",
                 253),
        inLibrary("execute_native_thread_routine", "libstdc++.so.6"),
        {"nuvik_thread_entry", "/nuvik/lib/shell/threadstart.cpp", 118, "program", 0x3000},
        inLibrary("start_thread", "libc.so.6"),
        inLibrary("clone3", "libc.so.6"),
    };
    const std::vector<StackFrame> kept = nuvik::crashreport::programFrames(stack);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].function, "countWords(Tally&)");
}

// frameLines replaces a run of two or more runtime frames at the top of the stack with one counted
// line, provided a frame of the program follows. The cases fix both what belongs to the run and
// when it must be left alone.
TEST(CrashReport, CollapsesTheRuntimesFramesAboveTheProgramsIntoOneLine) {
    const StackFrame raise = inLibrary("raise", "libc.so.6");
    const StackFrame abort = inLibrary("abort", "libc.so.6");
    const StackFrame terminate = inLibrary("std::terminate()", "libstdc++.so.6");
    const StackFrame unwind = inLibrary("_Unwind_RaiseException", "libgcc_s.so.1");
    // A template from the standard headers is compiled into the program and has a source position,
    // yet it counts as C++ runtime because of where its file lies.
    const StackFrame sort = inSource("void std::__insertion_sort<int*>(int*, int*)",
                                     "/usr/include/c++/12/bits/stl_algo.h", 1809);
    const StackFrame mine = inSource("check(int)", "/src/prog.cpp", 7);
    const StackFrame main = inSource("Main()", "/src/prog.cpp", 12);
    // The runtime linked into the program (-static-libstdc++), without debug information.
    const StackFrame linkedIn =
        inLibrary("std::__throw_out_of_range_fmt(char const*, ...)", "prog");
    // Has the same module as linkedIn and no file either, so only the std:: name tells the two
    // apart. This one is the program's function and must stay visible.
    const StackFrame ownWithoutSource = inLibrary("standings(int)", "prog");
    const StackFrame handler =
        inSource("onTerminate()", "/opt/nuvik/include/nuvik/private/handlers.h", 30);
    // The frames, innermost first, and the exact text expected for them. The origins in a
    // collapsed line have a fixed order, C++ runtime, C library, Nuvik, whichever comes first on
    // the stack, and libgcc's unwinder is counted under the C++ runtime.
    struct Case {
        std::vector<StackFrame> frames;
        const char* lines;
    };
    const Case cases[] = {
        {{raise, abort, mine, main},
         "  ... 2 frames in the C library\n"
         "  check(int) at /src/prog.cpp:7\n  Main() at /src/prog.cpp:12\n"},
        {{raise, abort, terminate, unwind, mine},
         "  ... 4 frames in the C++ runtime and the C library\n  check(int) at /src/prog.cpp:7\n"},
        {{sort, sort, mine},
         "  ... 2 frames in the C++ runtime\n  check(int) at /src/prog.cpp:7\n"},
        {{linkedIn, sort, mine},
         "  ... 2 frames in the C++ runtime\n  check(int) at /src/prog.cpp:7\n"},
        {{linkedIn, ownWithoutSource},
         "  std::__throw_out_of_range_fmt(char const*, ...) in prog\n  standings(int) in prog\n"},
        // The library's handlers and checks on the way to the abort go with it.
        {{raise, abort, terminate, handler, mine},
         "  ... 4 frames in the C++ runtime, the C library and Nuvik\n"
         "  check(int) at /src/prog.cpp:7\n"},
        {{raise, abort, terminate, handler, handler, mine},
         "  ... 5 frames in the C++ runtime, the C library and Nuvik\n"
         "  check(int) at /src/prog.cpp:7\n"},
        // A crash in the library's own code is shown where it happened.
        {{handler, mine},
         "  onTerminate() at /opt/nuvik/include/nuvik/private/handlers.h:30\n"
         "  check(int) at /src/prog.cpp:7\n"},
        // One frame is shown as it is, and so is a stack of nothing else.
        {{abort, mine}, "  abort in libc.so.6\n  check(int) at /src/prog.cpp:7\n"},
        {{raise, abort}, "  raise in libc.so.6\n  abort in libc.so.6\n"},
        // Only above the program's first frame.
        {{mine, raise, abort, main},
         "  check(int) at /src/prog.cpp:7\n  raise in libc.so.6\n  abort in libc.so.6\n"
         "  Main() at /src/prog.cpp:12\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nuvik::crashreport::frameLines(c.frames), c.lines);
    }
}

// The default allocators are taken out of the name first. The sumRows line would then still be 77
// characters wide, so the end of its parameter list becomes "..." and the line fits 70 exactly.
// The check(int) line is 75 wide because of its path and is left whole: the place matters more to
// the reader than the width.
TEST(CrashReport, AFrameWiderThanTheLineHasItsFunctionCutNeverItsPlace) {
    const std::vector<StackFrame> frames = {
        inSource("sumRows(std::vector<std::vector<int, std::allocator<int> >, "
                 "std::allocator<std::vector<int, std::allocator<int> > > > const&, int, int)",
                 "/src/rows.cpp", 4),
        inSource("check(int)", "/src/a/very/long/folder/of/the/course/week/three/prog.cpp", 7),
    };
    EXPECT_EQ(nuvik::crashreport::frameLines(frames, 70),
              "  sumRows(std::vector<std::vector<int> > const&...) at /src/rows.cpp:4\n"
              "  check(int) at /src/a/very/long/folder/of/the/course/week/three/prog.cpp:7\n");
    // Without a width, nothing is cut.
    EXPECT_EQ(nuvik::crashreport::frameLines(frames, 0).find("..."), std::string::npos);
}

// Each frame falls back to the next best thing known: function with file and line, function with
// module, address with module, then the address alone. The empty cause must add no line of its
// own, so the frames follow directly after the headline.
TEST(CrashReport, OneLinePerFrameWithWhatIsKnownOfIt) {
    const std::vector<StackFrame> frames = {
        inSource("secondValue(Node const*)", "/src/list.cpp", 10),
        inLibrary("abort", "libc.so.6"),
        {"", "", 0, "libfoo.so", 0xabc},
        {"", "", 0, "", 0xdef},
    };
    EXPECT_EQ(nuvik::crashreport::crashReport(SIGSEGV, "", {frames, 0, {}}),
              "Error: the program crashed: Segmentation fault (SIGSEGV)\n"
              "  secondValue(Node const*) at /src/list.cpp:10\n"
              "  abort in libc.so.6\n"
              "  0xabc in libfoo.so\n"
              "  0xdef\n");
}

TEST(CrashReport, EndlessRecursionShowsTheRepeatedFrameOnceTheCauseAndTheOutermostFrames) {
    using nuvik::crashreport::StackEnds;
    // Holds the two ends of a stack too deep to keep whole. Between them is only a count of the
    // frames left out, not the frames themselves.
    StackEnds stack;
    stack.innermost = {inSource("countDown(int)", "/src/count.cpp", 4)};
    stack.innermost.insert(stack.innermost.end(), 300,
                           inSource("countDown(int)", "/src/count.cpp", 8));
    stack.between = 90000;
    // The run at the outer end is counted afresh, 30 frames giving one line and "29 more times",
    // because the gap separates it from the inner run.
    stack.outermost.assign(30, inSource("countDown(int)", "/src/count.cpp", 8));
    stack.outermost.push_back(inSource("Main()", "/src/count.cpp", 13));
    stack.outermost.push_back(inSource("mainWrapper()", "/nuvik/startup.cpp", 20));
    // The final true is what turns an ordinary segmentation fault into a stack overflow. The last
    // test passes the same signal and code with false and gets no cause.
    const std::string cause = nuvik::crashreport::faultCause(SIGSEGV, SEGV_MAPERR, true);
    EXPECT_EQ(nuvik::crashreport::crashReport(SIGSEGV, cause, programFrames(stack)),
              "Error: the program crashed: Segmentation fault (SIGSEGV)\n"
              "  (stack overflow: functions called each other too deeply, perhaps endlessly)\n"
              "  countDown(int) at /src/count.cpp:4\n"
              "  countDown(int) at /src/count.cpp:8\n"
              "  ... the same frame 299 more times\n"
              "  ... 90000 more frames not shown\n"
              "  countDown(int) at /src/count.cpp:8\n"
              "  ... the same frame 29 more times\n"
              "  Main() at /src/count.cpp:13\n");
    // Main among the innermost frames: the rest is the shell's.
    stack.innermost.push_back(inSource("Main()", "/src/count.cpp", 13));
    EXPECT_EQ(programFrames(stack).outermost.size(), 0u);
    // The count has to be cleared along with the outer frames, or the report would still announce
    // 90000 frames not shown after Main.
    EXPECT_EQ(programFrames(stack).between, 0u);
}

// A group of different frames that repeats is printed once, followed by a line that names its
// members and counts every round, the printed one included. A single repeated frame is worded
// differently and counts only the further ones. North and east share function and file, so the
// line number must take part in the comparison.
TEST(CrashReport, ARecursionThroughACycleOfFramesIsShownOnceWithItsCount) {
    const StackFrame north = inSource("fill(Grid<int>&, int, int)", "/src/flood.cpp", 25);
    const StackFrame east = inSource("fill(Grid<int>&, int, int)", "/src/flood.cpp", 26);
    const StackFrame helper = inSource("spread(Grid<int>&, int, int)", "/src/spread.cpp", 9);
    const StackFrame bare = inLibrary("walk", "prog");
    const StackFrame main = inSource("Main()", "/src/flood.cpp", 40);
    struct Case {
        std::vector<StackFrame> frames;
        const char* lines;
    };
    // Repeats the whole cycle end to end: two frames 128 times make a stack of 256.
    auto times = [](std::vector<StackFrame> cycle, int count) {
        std::vector<StackFrame> frames;
        for (int i = 0; i < count; ++i)
            frames.insert(frames.end(), cycle.begin(), cycle.end());
        return frames;
    };
    // Takes the vector by value, so the frame is appended to a copy that is then returned.
    auto then = [](std::vector<StackFrame> frames, const StackFrame& last) {
        frames.push_back(last);
        return frames;
    };
    const Case cases[] = {
        {then(times({north, east}, 128), main),
         "  fill(Grid<int>&, int, int) at /src/flood.cpp:25\n"
         "  fill(Grid<int>&, int, int) at /src/flood.cpp:26\n"
         "  ... the cycle of lines 25 and 26 of flood.cpp, 128 times in all\n"
         "  Main() at /src/flood.cpp:40\n"},
        // Across files, and through a frame without a file.
        {times({north, helper, bare}, 3),
         "  fill(Grid<int>&, int, int) at /src/flood.cpp:25\n"
         "  spread(Grid<int>&, int, int) at /src/spread.cpp:9\n"
         "  walk in prog\n"
         "  ... the cycle of flood.cpp:25, spread.cpp:9 and walk, 3 times in all\n"},
        // A run of one frame inside is not taken for a cycle of more.
        {then(times({east}, 4), main),
         "  fill(Grid<int>&, int, int) at /src/flood.cpp:26\n"
         "  ... the same frame 3 more times\n"
         "  Main() at /src/flood.cpp:40\n"},
        // Frames that come once each are shown as they are.
        {{north, east, north, main},
         "  fill(Grid<int>&, int, int) at /src/flood.cpp:25\n"
         "  fill(Grid<int>&, int, int) at /src/flood.cpp:26\n"
         "  fill(Grid<int>&, int, int) at /src/flood.cpp:25\n"
         "  Main() at /src/flood.cpp:40\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nuvik::crashreport::frameLines(c.frames), c.lines);
    }
}

// An empty string means that no cause line is printed. Among these cases only integer division
// gets a text.
TEST(CrashReport, CauseOnlyWhenTheSignalTellsIt) {
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGFPE, FPE_INTDIV, false),
              "integer division by zero");
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGFPE, FPE_FLTDIV, false), "");
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGSEGV, SEGV_MAPERR, false), "");
    // Even with the overflow flag set, an abort gets no cause, so the flag counts only together
    // with a fitting signal.
    EXPECT_EQ(nuvik::crashreport::faultCause(SIGABRT, SI_TKILL, true), "");
}

}  // namespace
