// console_test: the read and error-write hooks over private pipes, the
// console settings without a console window, and the console font file.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "console.h"
#include "consolepriv.h"

namespace {

// Runs the hooked streams over real pipes and checks the console settings and the font file reader
// by direct calls. A stream test hands one end of a Pipe to the stream and keeps the other, so the
// test plays the user who types or the reader of the errors. TypingUser supplies input from a
// second thread where a read must already be waiting before its bytes count. The settings tests
// call a setter and read the result back through consoleSettings(). The font file tests work in a
// temporary directory of their own.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        for (int fd : fds) {
            if (fd >= 0) close(fd);
        }
    }
    void closeWriteEnd() {
        close(fds[1]);
        // Marks the end as closed, so the destructor does not close a descriptor number that may
        // by then belong to something else.
        fds[1] = -1;
    }
    // Hands an end to a stream, which closes it.
    int giveReadEnd() { return std::exchange(fds[0], -1); }
    int giveWriteEnd() { return std::exchange(fds[1], -1); }
    int readEnd() const { return fds[0]; }
    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int fds[2];
};

std::string readLine(FILE* stream) {
    char line[4096];
    return std::fgets(line, sizeof line, stream) != nullptr ? line : "";
}

// A user who types bytes every 100 ms until the program has read: whatever
// arrives before the read starts is dropped, so the first read may miss some.
class TypingUser {
  public:
    TypingUser(const Pipe& input, std::string bytes)
        : typist([&input, bytes, this] {
              while (!done) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  input.send(bytes);
              }
          }) {}
    ~TypingUser() {
        // The loop tests done before it sleeps, so one more send can follow this store. The stream
        // must therefore stay open until the join returns, as writing to a pipe without a reader
        // raises SIGPIPE.
        done = true;
        typist.join();
    }

  private:
    // Declared before typist, because members are initialised in this order and the thread reads
    // the flag at once.
    std::atomic<bool> done{false};
    std::thread typist;
};

TEST(ReadHook, DropsInputSentBeforeTheProgramAsks) {
    Pipe input;
    FILE* in = openHookedInput(input.giveReadEnd());
    ASSERT_NE(in, nullptr);
    input.send("typed too early\n");
    {
        TypingUser user(input, "42\n");
        EXPECT_EQ(readLine(in), "42\n");
    }
    std::fclose(in);
}

TEST(ReadHook, DropsAtMost1024Bytes) {
    Pipe input;
    FILE* in = openHookedInput(input.giveReadEnd());
    // All 1029 bytes are in the pipe before the read starts: the 1024 x's use up the limit
    // exactly, so the five bytes after them survive.
    input.send(std::string(1024, 'x') + "kept\n");
    EXPECT_EQ(readLine(in), "kept\n");
    std::fclose(in);
}

TEST(ReadHook, LinesAlreadyBufferedAreNotDropped) {
    Pipe input;
    FILE* in = openHookedInput(input.giveReadEnd());
    {
        TypingUser user(input, "1\n2\n");
        EXPECT_EQ(readLine(in), "1\n");
        EXPECT_EQ(readLine(in), "2\n");  // from the stream's buffer: no new read
    }
    std::fclose(in);
}

TEST(ReadHook, EndOfInputIsEndOfFile) {
    Pipe input;
    FILE* in = openHookedInput(input.giveReadEnd());
    input.closeWriteEnd();
    EXPECT_EQ(std::fgetc(in), EOF);
    EXPECT_TRUE(std::feof(in));
    std::fclose(in);
}

TEST(ErrorWriteHook, WritesEveryByteHeldAFifthOfASecond) {
    Pipe error;
    FILE* err = openHookedErrorOutput(error.giveWriteEnd());
    ASSERT_NE(err, nullptr);
    auto start = std::chrono::steady_clock::now();
    std::fputs("Error: boom\n", err);
    // No flush comes before this, so the hold has to happen inside fputs itself.
    auto held = std::chrono::steady_clock::now() - start;
    EXPECT_GE(held, std::chrono::milliseconds(200));
    char got[64] = {};
    ASSERT_EQ(::read(error.readEnd(), got, sizeof got - 1), 12);
    EXPECT_STREQ(got, "Error: boom\n");
    std::fclose(err);
}

struct FontCase {
    const char* font;
    int pointSize;
};

class SetConsoleFont : public testing::TestWithParam<FontCase> {};

TEST_P(SetConsoleFont, ReadsSizeAfterFirstHyphen) {
    setConsoleFont(GetParam().font);
    ConsoleSettings settings = consoleSettings();
    EXPECT_EQ(settings.pointSize, GetParam().pointSize);
    EXPECT_EQ(settings.pixelWidth, 600);
    EXPECT_EQ(settings.pixelHeight, 300);
}

// Letters after the number and a blank before it are accepted. The rest fall back to 18: no
// hyphen, no name before it, or, in Courier-Bold-14, "Bold-14" after the first hyphen, which does
// not start with a number.
INSTANTIATE_TEST_SUITE_P(Fonts, SetConsoleFont,
                         testing::Values(FontCase{"Monaco-12", 12}, FontCase{"Courier-14pt", 14},
                                         FontCase{"Monaco- 9", 9}, FontCase{"Monaco", 18},
                                         FontCase{"-12", 18}, FontCase{"Courier-Bold-14", 18},
                                         FontCase{"", 18}));

TEST(SetConsoleSize, RoundsHalvesUpAndKeepsFontSize) {
    setConsoleSize(640.4, 480.5);
    ConsoleSettings settings = consoleSettings();
    EXPECT_EQ(settings.pixelWidth, 640);
    EXPECT_EQ(settings.pixelHeight, 481);
    EXPECT_EQ(settings.pointSize, 18);
    ConsoleContentSize content = getContentSize(0, settings.pixelWidth, settings.pixelHeight);
    EXPECT_EQ(content.width, 640.0f);
    EXPECT_EQ(content.height, 481.0f);
}

TEST(SetConsoleSize, SizesNoWindowCanHaveDoNotOverflow) {
    // Neither value fits an int, and converting such a double directly is undefined in C++. The
    // huge width must come out positive and the NaN height as 0.
    setConsoleSize(1e300, std::nan(""));
    ConsoleSettings settings = consoleSettings();
    EXPECT_GT(settings.pixelWidth, 0);
    EXPECT_EQ(settings.pixelHeight, 0);
}

class ConsoleFontFile : public testing::Test {
  protected:
    void SetUp() override {
        home = std::filesystem::temp_directory_path() / ("nuvik-font-" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
    }
    void TearDown() override { std::filesystem::remove_all(home); }
    // The temporary stream closes at the end of the statement, so the content is in the file
    // before the reader opens it.
    void write(const std::string& content) { std::ofstream(home / ".consoleFont") << content; }
    std::filesystem::path home;
};

TEST_F(ConsoleFontFile, FirstLineOnly) {
    write("Monaco-12\nCourier-30\n");
    EXPECT_EQ(readConsoleFontFile(home.string()), "Monaco-12");
}

TEST_F(ConsoleFontFile, EmptyFirstLineIsStillALine) {
    write("\nMonaco-12\n");
    EXPECT_EQ(readConsoleFontFile(home.string()), "");
}

TEST_F(ConsoleFontFile, MissingOrEmptyFileGivesNothing) {
    EXPECT_EQ(readConsoleFontFile(home.string()), std::nullopt);
    write("");
    EXPECT_EQ(readConsoleFontFile(home.string()), std::nullopt);
}

}  // namespace
