// shell-process-test: whole runs of shell-program: the no-console mode's
// streams and statuses, and the console mode's set-up and quitting.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "childprocess.h"
#include "testtime.h"

// Runs the built shell-program as a child process and judges it from outside, by its exit status,
// its captured streams and a report file. The tests choose a scenario with NUVIK_TEST_MAIN and the
// mode with NOCONSOLE, and runProgram turns these entries into the child's environment, spawns it,
// waits with a time limit and collects the result. Files go to a directory named after the test
// process, which is removed after a test so that the next one starts without leftovers.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit by itself in time
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs shell-program in dir, stdin empty; extraEnv entries NAME=value set a
// variable, a bare NAME removes it.
ProgramRun runProgram(const std::vector<std::string>& extraEnv, const fs::path& dir,
                      int timeoutSeconds = 20) {
    // The inherited environment without NOCONSOLE and the entries replaced.
    auto overridden = [&](const std::string& entry) {
        if (entry.rfind("NOCONSOLE=", 0) == 0) return true;
        for (const std::string& extra : extraEnv) {
            const std::string name = extra.substr(0, extra.find('='));
            if (entry.compare(0, name.size() + 1, name + "=") == 0) return true;
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!overridden(*entry)) env.emplace_back(*entry);
    }
    for (const std::string& extra : extraEnv) {
        if (extra.find('=') != std::string::npos) env.push_back(extra);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    char program[] = SHELL_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return run;

    auto deadline =
        std::chrono::steady_clock::now() + testtime::scaled(std::chrono::seconds(timeoutSeconds));
    int wstatus = 0;
    while (childprocess::waitForChild(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            childprocess::signalChild(pid, SIGKILL);
            childprocess::waitForChild(pid, &wstatus, 0);
            run.out = slurp(outFile);  // what it wrote before it stopped, for the failure's message
            run.err = slurp(errFile);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

class ShellProcess : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nuvik-shell-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ShellProcess, NoConsoleErrorEndsWithStatus1) {
    // NOCONSOLE with an empty value still counts as set: the output arrives on the captured
    // stream, not in a console.
    ProgramRun run = runProgram({"NOCONSOLE=", "NUVIK_TEST_MAIN=error"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "running error\n");
    // The error's line, then where it was raised: Main itself, with its line
    // where the build has debug information.
    EXPECT_TRUE(std::regex_match(
        run.err, std::regex("Error: boom\n  Main\\(\\) (at .*shell-program\\.cpp:[0-9]+|in "
                            "shell-program)\n")))
        << run.err;
}

TEST_F(ShellProcess, NoConsoleNormalEndIsStatus0WhateverMainReturns) {
    ProgramRun run = runProgram({"NOCONSOLE=1", "NUVIK_TEST_MAIN=five"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "running five\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(ShellProcess, ConsoleModeRunsNextToExecutableWithFontFile) {
    const fs::path home = dir / "home";
    fs::create_directories(home);
    // Only the first line should count, so the report must end in 12 and not 30.
    std::ofstream(home / ".consoleFont") << "Monaco-12\nignored-30\n";
    const fs::path report = dir / "report.txt";
    ProgramRun run = runProgram({"QT_QPA_PLATFORM=offscreen", "HOME=" + home.string(),
                                 "NUVIK_TEST_MAIN=where", "NUVIK_TEST_OUT=" + report.string()},
                                dir);
    EXPECT_EQ(run.status, 0);
    // The child was started in dir, so finding the executable's directory here shows that the
    // shell changed to it before running the program.
    EXPECT_EQ(slurp(report), fs::path(SHELL_PROGRAM).parent_path().string() + " 12");
    EXPECT_EQ(run.out, "");  // the standard streams went to the console
}

TEST_F(ShellProcess, ConsoleModeWithEmptyFontFileKeepsDefaults) {
    const fs::path home = dir / "home";
    fs::create_directories(home);
    // Opening the stream already creates the file; nothing is written to it.
    std::ofstream(home / ".consoleFont").flush();
    const fs::path report = dir / "report.txt";
    ProgramRun run = runProgram({"QT_QPA_PLATFORM=offscreen", "HOME=" + home.string(),
                                 "NUVIK_TEST_MAIN=where", "NUVIK_TEST_OUT=" + report.string()},
                                dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(slurp(report).find(" 18"), std::string::npos);
}

TEST_F(ShellProcess, ConsoleModeWithoutDisplaySaysSo) {
    ProgramRun run = runProgram({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Error: no display for the console window (DISPLAY is not set); set NOCONSOLE=1 to "
              "run in this terminal, or NUVIK_HEADLESS=1 to run without a display (graders, "
              "CI)\n");
}

// Without a console the display is first needed when the program draws.
TEST_F(ShellProcess, NoConsoleGraphicsWithoutDisplaySaysSo) {
    ProgramRun run = runProgram({"NOCONSOLE=1", "NUVIK_TEST_MAIN=graphics", "QT_QPA_PLATFORM",
                                 "DISPLAY", "WAYLAND_DISPLAY"},
                                dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "running graphics\n");
    EXPECT_EQ(run.err,
              "Error: no display for the graphics window (DISPLAY is not set); set "
              "NUVIK_HEADLESS=1 to run without a display (graders, CI)\n");
}

// exit() from the program thread while the GUI thread still shows its
// output must neither crash nor hang, and keeps the program's status: the
// console holds it until the user quits (the program quits for them here).
TEST_F(ShellProcess, ProgramCallingExitEndsWithItsStatus) {
    // Whether the two threads collide depends on timing, so both ways of exiting are tried five
    // times. A crash would show as 128 or more and a hang as -1, neither of which can pass for 3
    // or 4.
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(runProgram({"QT_QPA_PLATFORM=offscreen", "NUVIK_TEST_MAIN=exit"}, dir).status, 3);
        EXPECT_EQ(
            runProgram({"QT_QPA_PLATFORM=offscreen", "NUVIK_TEST_MAIN=graphics-then-exit"}, dir)
                .status,
            4);
    }
}

struct ForkCase {
    const char* mode;
    int childStatus;
};

// A child forked from Main has no GUI thread: its return from Main, its exit,
// and a window it cannot open (an error it can catch) end it with its own
// status, which its parent sees, in every mode; the parent goes on. The
// parent's exit handlers that wait for its threads do not hold the child.
TEST_F(ShellProcess, ForkedChildEndsWithItsOwnStatusInEveryMode) {
    const std::vector<std::vector<std::string>> modes = {
        {"NOCONSOLE=1", "QT_QPA_PLATFORM=offscreen"},
        {"NUVIK_HEADLESS=1", "QT_QPA_PLATFORM=offscreen"},
        {"QT_QPA_PLATFORM=offscreen"},  // the console
    };
    const ForkCase cases[] = {{"fork-return", 5},
                              {"fork-exit", 6},
                              {"fork-window", 7},
                              {"fork-return-beside-thread", 5},
                              {"fork-exit-beside-thread", 6}};
    const fs::path report = dir / "report.txt";
    for (const auto& mode : modes) {
        for (const ForkCase& c : cases) {
            fs::remove(report);
            std::vector<std::string> env = mode;
            env.push_back(std::string("NUVIK_TEST_MAIN=") + c.mode);
            env.push_back("NUVIK_TEST_OUT=" + report.string());
            // A forked child's leaks cannot be judged: what the parent's other
            // threads held (Qt's state, on the GUI thread) looks lost in a child
            // that has only the thread that forked. And AddressSanitizer keeps
            // each allocation's stack under a spin lock that fork does not hand
            // over: a child forked while the GUI thread records one would wait
            // for it for ever. With no allocation stacks kept, nothing takes it.
            if (const char* asan = std::getenv("ASAN_OPTIONS")) {
                env.push_back(std::string("ASAN_OPTIONS=") + asan +
                              ":detect_leaks=0:malloc_context_size=0");
            }
            ProgramRun run = runProgram(env, dir);
            const std::string where = mode[0] + " " + c.mode;
            EXPECT_EQ(run.status, 0) << where << ": " << run.err;
            EXPECT_EQ(slurp(report), std::to_string(c.childStatus)) << where;
            if (mode.size() == 2 && std::string(c.mode) == "fork-return") {
                EXPECT_EQ(run.out, "running fork-return\nchild runs\nchild 5\n") << where;
            }
            if (mode.size() == 2 && c.childStatus == 7) {
                EXPECT_EQ(run.out,
                          "running fork-window\nfork: a forked child process has no windows; open "
                          "and draw them in the parent\nchild 7\n")
                    << where;
            }
        }
    }
}

// The picture at the end is the parent's: a forked child's end saves none.
TEST_F(ShellProcess, ForkedChildSavesNoPictureAtTheEnd) {
    const fs::path report = dir / "report.txt", picture = dir / "end.png";
    ProgramRun run = runProgram(
        {"NUVIK_HEADLESS=1", "QT_QPA_PLATFORM=offscreen", "NUVIK_TEST_MAIN=draw-then-fork",
         "NUVIK_TEST_OUT=" + report.string(), "NUVIK_SAVE_AT_EXIT=" + picture.string()},
        dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(slurp(report), "not saved yet");
    EXPECT_TRUE(fs::exists(picture));
}

TEST_F(ShellProcess, QuitWhileProgramBlocksOnReadEndsWithStatus0) {
    ProgramRun run =
        runProgram({"QT_QPA_PLATFORM=offscreen", "NUVIK_TEST_MAIN=quit-while-reading"}, dir);
    // A shell that waited for the blocked read would run into the time limit and give -1.
    EXPECT_EQ(run.status, 0);
}

struct GraphicsCase {
    const char* name;
    std::vector<std::string> env;
};

class GraphicsProgram : public testing::TestWithParam<GraphicsCase> {};

// A graphics program ends with status 0 in both modes, by returning or by
// exitGraphics while it goes on drawing.
TEST_P(GraphicsProgram, EndsWithStatus0) {
    // This fixture does not derive from ShellProcess, so the test makes and removes a directory
    // itself.
    const fs::path dir = fs::temp_directory_path() / ("nuvik-gfx-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path report = dir / "report.txt";
    std::vector<std::string> env = GetParam().env;
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("NUVIK_TEST_OUT=" + report.string());
    ProgramRun run = runProgram(env, dir);
    EXPECT_EQ(run.status, 0);
    // Here the report must not exist; if it does, its text is printed with the failure.
    EXPECT_FALSE(fs::exists(report)) << slurp(report);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GraphicsProgram,
    testing::Values(GraphicsCase{"NoConsoleReturns", {"NOCONSOLE=", "NUVIK_TEST_MAIN=graphics"}},
                    GraphicsCase{"NoConsoleExitGraphics",
                                 {"NOCONSOLE=", "NUVIK_TEST_MAIN=graphics-exit"}},
                    GraphicsCase{"ConsoleExitGraphics", {"NUVIK_TEST_MAIN=graphics-exit"}}),
    [](const testing::TestParamInfo<GraphicsCase>& param) {
        // GoogleTest adds this to the test's name, so case names must be unique and hold only
        // letters, digits and underscores.
        return std::string(param.param.name);
    });

}  // namespace
