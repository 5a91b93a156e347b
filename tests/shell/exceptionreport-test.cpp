// exceptionreport-test: the line that names an uncaught exception, and the
// report of an uncaught error with the program's frames where it was raised.
#include "exceptionreport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "error.h"
#include "errorpriv.h"
#include "strlib.h"
#include "threadstart.h"
#include "vector.h"

using namespace nuvik;

namespace {

// Throws real exceptions, and builds stacks by hand, to check how an uncaught exception is named,
// which frames of its stack are shown and what the whole report says. Helpers run a callable and
// ask for the text inside the catch block, where the exception is still current. Tests that catch
// a library error switch on the global _errorsAreCatchable first and switch it off afterwards. The
// small noinline functions give the stacks known frames, two of them with their source line held
// in a constant. The last tests end their process, so they run as death tests.
struct OwnProblem {};

// uncaughtExceptionLine takes no argument and so depends on the exception being handled: it has to
// be called inside the catch block. If raise returns normally, the text given back matches no
// expected line.
std::string lineFor(const std::function<void()>& raise) {
    try {
        raise();
    } catch (...) {
        return nuvik::uncaughtExceptionLine();
    }
    return "<nothing thrown>";
}

TEST(UncaughtException, NamesTheTypeAndWhatItSays) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { (void)std::vector<int>().at(3); },
         "Error: uncaught exception std::out_of_range: vector::_M_range_check: __n (which is 3) >= "
         "this->size() (which is 0)"},
        {[] { throw std::runtime_error("no such file"); },
         "Error: uncaught exception std::runtime_error: no such file"},
        {[] { throw OwnProblem{}; }, "Error: uncaught exception (anonymous namespace)::OwnProblem"},
        {[] { throw 42; }, "Error: uncaught exception of type int"},
        {[] { throw "text"; }, "Error: uncaught exception of type char const*"},
        {[] { throw ErrorException("boom"); }, "Error: boom"},
        {[] { throw std::bad_alloc(); },
         "Error: the program ran out of memory: it asked for more than there is (std::bad_alloc)"},
        {[] { throw std::bad_array_new_length(); },
         "Error: uncaught exception std::bad_array_new_length: std::bad_array_new_length"},
    };
    for (const auto& [raise, line] : cases) {
        EXPECT_EQ(lineFor(raise), line);
    }
}

using nuvik::crashreport::StackFrame;
using nuvik::exceptionreport::isLibraryFrame;
using nuvik::exceptionreport::raisedFrames;

// The library's sources, as this test's tree holds them.
const std::string kLibrary =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string() + "/lib";

StackFrame frame(const std::string& function, const std::string& file,
                 const std::string& module = "averages") {
    StackFrame made;
    made.function = function;
    made.file = file;
    made.line = file.empty() ? 0 : 5;
    made.module = module;
    return made;
}

TEST(ErrorFrames, TheLibrarysOwnByTheirSourceFileOrTheErrorFunctionsNames) {
    // A known file decides by its folder: the library's lib folder or an include/nuvik folder. The
    // folder must match as a whole, so "lib2/averages.cpp" is the program's. Without a file the
    // function's name decides, and it too must match whole: error(std::string) is the library's,
    // also with a clone suffix, but errorCount() is not.
    const std::pair<StackFrame, bool> cases[] = {
        {frame("error(std::string)", kLibrary + "/foundation/error.cpp"), true},
        {frame("operator[]", kLibrary + "/collections/private/vectorimpl.h"), true},
        {frame("x", kLibrary + "/collections/private/../grid.h"), true},
        {frame("Vector<int>::checkIndex(int, int, char const*)",
               "/home/kim/nuvik/include/nuvik/private/vectorimpl.h"),
         true},
        {frame("Grid<int>::get(int, int) const", "/usr/include/nuvik/gridimpl.h"), true},
        {frame("error(std::string)", ""), true},
        {frame("ErrorException::noteWhereMade()", ""), true},
        {frame("error(std::string, std::string) [clone .cold]", ""), true},
        {frame("nuvik::collections::rejectIndex(char const*, int, int)", ""), true},
        // The program's, though their folders look alike.
        {frame("average(Vector<int> const&)", "/home/kim/averages.cpp"), false},
        {frame("average(Vector<int> const&)", kLibrary + "2/averages.cpp"), false},
        {frame("average(Vector<int> const&)", kLibrary), false},
        {frame("check()", "/home/kim/lib/foundation/check.cpp"), false},
        {frame("check()", "/home/kim/include/check.h"), false},
        {frame("errorCount()", ""), false},
        {frame("Main()", ""), false},
    };
    for (const auto& [tried, library] : cases) {
        // The message names the frame, since a mismatch of true and false would not tell which
        // case failed.
        EXPECT_EQ(isLibraryFrame(tried), library) << tried.function << " at " << tried.file;
    }
}

// Keeps the order, so a comparison checks both which frames are left and how they follow each
// other, and a failure prints readable names.
std::vector<std::string> functionsOf(const std::vector<StackFrame>& frames) {
    std::vector<std::string> functions;
    for (const StackFrame& each : frames)
        functions.push_back(each.function);
    return functions;
}

TEST(ErrorFrames, TheProgramsFramesDownToMain) {
    // The three innermost frames go because they are the library's, and the two below Main()
    // because the program ends there. That leaves two of seven.
    const std::vector<StackFrame> stack = {
        frame("ErrorException::noteWhereMade()", kLibrary + "/foundation/error.cpp"),
        frame("error(std::string, std::string)", kLibrary + "/foundation/error.cpp"),
        frame("Vector<int>::operator[](int)", kLibrary + "/collections/private/vectorimpl.h"),
        frame("average(Vector<int> const&)", "/home/kim/averages.cpp"),
        frame("Main()", "/home/kim/averages.cpp"),
        frame("mainWrapper()", kLibrary + "/foundation/startup.cpp"),
        frame("start_thread", "./nptl/pthread_create.c", "libc.so.6"),
    };
    EXPECT_EQ(functionsOf(raisedFrames(stack)),
              (std::vector<std::string>{"average(Vector<int> const&)", "Main()"}));
}

TEST(ErrorFrames, OnAThreadOfTheProgramsOwnDownToItsOutermostFrame) {
    // There is no Main() to stop at. The two library frames at the top go, one told by its name
    // and one by its include folder, and so do the four that started the thread, below helper().
    const std::vector<StackFrame> stack = {
        frame("error(std::string, std::string)", ""),
        frame("Vector<int>::operator[](int)", "/home/kim/nuvik/include/nuvik/private/vectorimpl.h"),
        frame("fillSlots(Vector<int>&)", "/home/kim/slots.cpp"),
        frame("helper()", "/home/kim/slots.cpp"),
        frame("void std::__invoke_impl<void, void (*)()>(std::__invoke_other, void (*&&)())",
              "/usr/include/c++/12/bits/invoke.h"),
        frame("", "", "libstdc++.so.6.0.30"),
        frame(nuvik::threadstart::kThreadEntryFunction, kLibrary + "/shell/threadstart.cpp"),
        frame("start_thread", "./nptl/pthread_create.c", "libc.so.6"),
    };
    EXPECT_EQ(functionsOf(raisedFrames(stack)),
              (std::vector<std::string>{"fillSlots(Vector<int>&)", "helper()"}));
}

TEST(ErrorFrames, WithoutDebugInformationOnlyTheErrorFunctionsAreKnown) {
    // fillSlots has no file either, but neither its name nor its module marks it as foreign, so it
    // stays. start_thread is dropped by its module.
    const std::vector<StackFrame> stack = {
        frame("error(std::string)", ""),
        frame("fillSlots(Vector<int>&)", ""),
        frame("start_thread", "", "libc.so.6"),
    };
    EXPECT_EQ(functionsOf(raisedFrames(stack)),
              (std::vector<std::string>{"fillSlots(Vector<int>&)"}));
}

TEST(ErrorFrames, TheRuntimesCallersBelowTheProgramAreLeftOutAndThoseBetweenKept) {
    // A static object's destructor, run by exit, with a comparator in std::sort.
    const std::vector<StackFrame> stack = {
        frame("error(std::string)", kLibrary + "/foundation/error.cpp"),
        frame("byLength(std::string const&, std::string const&)", "/home/kim/words.cpp"),
        frame("void std::__insertion_sort<...>(...)", "/usr/include/c++/12/bits/stl_algo.h"),
        frame("Index::~Index()", "/home/kim/words.cpp"),
        frame("__run_exit_handlers", "./stdlib/exit.c", "libc.so.6"),
        frame("exit", "./stdlib/exit.c", "libc.so.6"),
        frame("programWithoutConsole()", kLibrary + "/shell/mainwrapper.cpp"),
        frame("start_thread", "./nptl/pthread_create.c", "libc.so.6"),
    };
    // The sort's frame stays because the program has frames on both sides of it; without it,
    // byLength would seem to be called by the destructor. The four frames outside Index::~Index()
    // go.
    EXPECT_EQ(
        functionsOf(raisedFrames(stack)),
        (std::vector<std::string>{"byLength(std::string const&, std::string const&)",
                                  "void std::__insertion_sort<...>(...)", "Index::~Index()"}));
}

// Holds the line of the return statement below, so the constant, the signature and the return must
// stay on consecutive lines; anything put between them makes the tests look for the wrong place.
// noinline gives the function a frame of its own for the report to name.
constexpr int kReadAtLine = __LINE__ + 2;
[[gnu::noinline]] int readAt(const Vector<int>& values, int index) {
    return values[index];
}

TEST(UncaughtError, ReportsTheLineTheDetailAndWhereItWasRaised) {
    // A global shared by the tests of this process, so it is set only around the raise and put
    // back after the catch.
    _errorsAreCatchable = true;
    Vector<int> three(3, 0);
    std::string report;
    try {
        // Index 3 is one past the last valid index, 2, which gives the detail "(index 3, size 3)".
        readAt(three, 3);
    } catch (const ErrorException& ex) {
        report = nuvik::exceptionreport::uncaughtErrorReport(ex, 0);
    }
    _errorsAreCatchable = false;
    // Ends before the path, because the folder depends on where the source was built; the file
    // name and line are looked for separately.
    const std::string head =
        "Error: Selection index out of range\n  (index 3, size 3)\n"
        "  (anonymous namespace)::readAt(Vector<int> const&, int) at ";
    ASSERT_EQ(report.substr(0, head.size()), head) << report;
    const std::string place = "exceptionreport-test.cpp:" + std::to_string(kReadAtLine);
    // The newline keeps a longer line number that merely begins with the same digits from passing.
    EXPECT_NE(report.find(place + "\n"), std::string::npos) << report;
}

[[gnu::noinline]] int readCount(const std::string& text) {
    return stringToInteger(text);
}

// The library's own functions are told by their source file also in a build
// of it without debug information by default (Release): only the program's
// frame stays.
TEST(UncaughtError, TheLibrarysFramesAreLeftOutInEveryBuildType) {
    _errorsAreCatchable = true;
    std::string report;
    try {
        readCount("twelve");
    } catch (const ErrorException& ex) {
        report = nuvik::exceptionreport::uncaughtErrorReport(ex, 0);
    }
    _errorsAreCatchable = false;
    // readCount follows the message directly, so a frame of stringToInteger or error left in the
    // report would break the comparison.
    const std::string head =
        "Error: stringToInteger: Illegal integer format (twelve)\n"
        "  (anonymous namespace)::readCount(std::string const&) at ";
    EXPECT_EQ(report.substr(0, head.size()), head) << report;
}

// As with the constant above, this counts on the return statement being two lines further down.
// The index there equals the size, one past the end, so at() throws for a vector of any length.
constexpr int kLastOfLine = __LINE__ + 2;
[[gnu::noinline]] int lastOf(const std::vector<int>& values) {
    return values.at(values.size());
}

// As under the wrapper: a thread that runs Main lets raise's exception out,
// and nothing catches it.
void leaveMainWith(void (*raise)()) {
    nuvik::exceptionreport::installErrorReports();
    std::thread([raise] {
        nuvik::threadstart::markProgramThread();
        OutermostFrameToNote below(__builtin_frame_address(0));
        raise();
    }).join();
}

TEST(UncaughtException, LeavingMainIsReportedWhereItWasThrownAndEndsWithStatus1) {
    // The runtime's frames that threw it in one line, then the program's.
    EXPECT_EXIT(leaveMainWith([] {
                    (void)lastOf({70, 85});
                }),
                testing::ExitedWithCode(1),
                "^Error: uncaught exception std::out_of_range: vector::_M_range_check: __n "
                "\\(which is 2\\) >= this->size\\(\\) \\(which is 2\\)\n"
                "  \\.\\.\\. [0-9]+ frames in the C\\+\\+ runtime\n"
                "  \\(anonymous namespace\\)::lastOf\\(std::vector<int> const&\\) at "
                "[^\n]*exceptionreport-test.cpp:" +
                    std::to_string(kLastOfLine) + "\n");
    // A type that is no std::exception has its line alone.
    EXPECT_EXIT(leaveMainWith([] { throw 42; }), testing::ExitedWithCode(1),
                "^Error: uncaught exception of type int\n$");
}

TEST(UncaughtException, ThrownWhileAnotherUnwindsGoesToTheHandlerBefore) {
    // A destructor that throws on the way to a catch: std::terminate ends the
    // program, as it would without the library.
    struct ThrowsWhenDestroyed {
        ~ThrowsWhenDestroyed() noexcept(false) { throw std::runtime_error("second"); }
    };
    EXPECT_EXIT(leaveMainWith([] {
                    try {
                        ThrowsWhenDestroyed destroyed;
                        throw std::runtime_error("first");
                    } catch (const std::exception&) {
                    }
                }),
                testing::KilledBySignal(SIGABRT), "terminate called after throwing.*second");
}

// At depth 0 it reads one past the end and raises the error. The 1 added after the inner call
// means that the call is not a plain tail call.
[[gnu::noinline]] int recurseThenRead(int depth, const Vector<int>& values) {
    if (depth == 0) return readAt(values, values.size());
    return recurseThenRead(depth - 1, values) + 1;
}

constexpr int kDeepMainLine = __LINE__ + 2;
[[gnu::noinline]] int deepMain(const Vector<int>& values) {
    return recurseThenRead(100, values) + 1;
}

// As mainWrapper runs Main: the frames noted end with this one's, which a
// report leaves out as the library's.
[[gnu::noinline]] std::string reportOfDeepMain() {
    _errorsAreCatchable = true;
    Vector<int> three(3, 0);
    std::string report;
    try {
        OutermostFrameToNote below(__builtin_frame_address(0));
        deepMain(three);
    } catch (const ErrorException& ex) {
        EXPECT_EQ(ex.getStackAddresses().size(), ErrorException::kMaxStackAddresses);
        EXPECT_EQ(ex.getOutermostStackAddresses().size(), ErrorException::kMaxOutermostAddresses);
        report = nuvik::exceptionreport::uncaughtErrorReport(ex, 0);
    }
    _errorsAreCatchable = false;
    return report;
}

TEST(UncaughtError, ADeepRecursionShowsBothEndsOfTheStackDownToMain) {
    const std::string report = reportOfDeepMain();
    const std::string deepMainLine = "  (anonymous namespace)::deepMain(Vector<int> const&) at " +
                                     std::string(__FILE__) + ":" + std::to_string(kDeepMainLine) +
                                     "\n";
    const std::size_t at = report.find(deepMainLine);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_EQ(report.substr(at + deepMainLine.size())
                  .rfind("  (anonymous namespace)::reportOfDeepMain() at ", 0),
              0u)
        << report;
    EXPECT_NE(report.find("more frames not shown\n"), std::string::npos) << report;
    EXPECT_NE(report.find("more times\n"), std::string::npos) << report;  // the recursion, once
}

TEST(UncaughtError, LeavingAThreadIsReportedBeforeTheAbort) {
    // The statement runs in a child process, so the installed handler and the flag do not reach
    // other tests and need no undoing. An exception leaving a std::thread ends in std::terminate,
    // so join() does not return. The pattern is anchored at the start: the report must come before
    // any other output.
    EXPECT_EXIT(
        {
            nuvik::exceptionreport::installErrorReports();
            _errorsAreCatchable = true;
            std::thread([] { error("on a thread", "the detail"); }).join();
        },
        testing::KilledBySignal(SIGABRT),
        "^Error: on a thread\n  \\(the detail\\)\n  .*exceptionreport-test.cpp:[0-9]+\n");
}

TEST(UncaughtError, OtherExceptionsLeavingAThreadGoToTheHandlerBefore) {
    // A runtime_error is not the library's own error, so the expected text is the one libstdc++
    // prints by default, followed by the what() message; the process still ends with SIGABRT.
    EXPECT_EXIT(
        {
            nuvik::exceptionreport::installErrorReports();
            std::thread([] { throw std::runtime_error("not an error"); }).join();
        },
        testing::KilledBySignal(SIGABRT), "terminate called after throwing.*not an error");
}

}  // namespace
