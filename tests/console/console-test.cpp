// console-test: the read and error-write hooks over private pipes, the
// console settings without a console window, and the console font file.
#include <fcntl.h>
#include <limits.h>  // PIPE_BUF
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console.h"
#include "consolehandoff.h"
#include "consolepriv.h"

using namespace nuvik;

namespace {

// An end that has been closed or handed over is marked -1, and the destructor closes only the ends
// still marked as held. This keeps a descriptor from being closed twice, which could otherwise hit
// an unrelated one that has since taken the same number.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        for (int fd : fds) {
            if (fd >= 0) close(fd);
        }
    }
    void closeWriteEnd() {
        close(fds[1]);
        fds[1] = -1;
    }
    // Hands an end to a stream, which closes it.
    int giveReadEnd() { return std::exchange(fds[0], -1); }
    int giveWriteEnd() { return std::exchange(fds[1], -1); }
    int readEnd() const { return fds[0]; }
    // One blocking write must take all the bytes, so a send larger than the pipe's free space
    // waits here until a reader makes room. A failed ASSERT leaves only this function; the calling
    // test goes on.
    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int fds[2];
};

// Reads at most 4095 bytes and keeps the newline; end of file and a read error both give "".
std::string readLine(FILE* stream) {
    char line[4096];
    return std::fgets(line, sizeof line, stream) != nullptr ? line : "";
}

// Sends bytes from a thread of its own: more than a pipe holds blocks until read.
class Sender {
  public:
    // The thread holds `input` by reference, so the Pipe must outlive the Sender; the bytes are
    // moved into the thread's own copy.
    Sender(const Pipe& input, std::string bytes)
        : sending([&input, bytes = std::move(bytes)] { input.send(bytes); }) {}
    // Waits until every byte is written, so the test must read enough for the write to finish
    // before the Sender's scope ends.
    ~Sender() { sending.join(); }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

  private:
    std::thread sending;
};

std::string readLineOfAnyLength(FILE* stream) {
    std::string line;
    // `c` is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c; (c = std::fgetc(stream)) != EOF;) {
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    return line;
}

// Lines around the stream layer's buffer size, and far beyond it.
TEST(ReadHook, EveryByteOfLongLinesArrives) {
    // The newline adds one byte: 8191 gives a line of 8192 bytes, 8192 one of 8193.
    for (std::size_t length : {8191u, 8192u, 9000u, 9215u, 10000u, 100000u}) {
        Pipe input;
        FILE* in = openHookedInput(input.giveReadEnd());
        ASSERT_NE(in, nullptr);
        const std::string line = std::string(length, 'x') + "\n";
        {
            // The short line after the long one shows that reading stopped at the right newline
            // and lost nothing behind it. The inner scope joins the sender before `in` is closed,
            // so no write can meet a pipe without a reader.
            Sender user(input, line + "next\n");
            EXPECT_EQ(readLineOfAnyLength(in), line) << "a line of " << length;
            EXPECT_EQ(readLine(in), "next\n");
        }
        std::fclose(in);
    }
}

TEST(ReadHook, ProgramCountsAsReadingOnlyWhileBlocked) {
    Pipe input;
    FILE* in = openHookedInput(input.giveReadEnd());
    EXPECT_FALSE(nuvik::programIsReading());
    std::string got;
    std::thread program([&] { got = readLine(in); });
    // Bytes are sent only once the other thread is seen waiting in its read; sent sooner, they
    // could satisfy the read before the flag was ever observed.
    while (!nuvik::programIsReading())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    input.send("42\n");
    // The join comes before `got` is looked at, because the other thread writes it.
    program.join();
    EXPECT_EQ(got, "42\n");
    EXPECT_FALSE(nuvik::programIsReading());
    std::fclose(in);
}

TEST(ReadHook, EndOfInputByteEndsOneReadThenInputGoesOn) {
    Pipe input;
    FILE* in = openHookedInput(input.giveReadEnd());
    input.send(std::string("1 2\n") + kEndOfInputByte + "after\n");
    EXPECT_EQ(readLine(in), "1 2\n");
    // The pipe's write end is still open here, so this end of file can come only from the mark
    // byte, not from a closed pipe.
    EXPECT_EQ(std::fgetc(in), EOF);
    EXPECT_TRUE(std::feof(in));
    // The stream remembers its end of file; clearing it lets the next read ask the pipe again.
    std::clearerr(in);
    EXPECT_EQ(readLine(in), "after\n");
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

TEST(TakeUntilEndOfInput, StopsBeforeTheMarkAndTakesItAlone) {
    const std::string mark(1, kEndOfInputByte);
    struct Case {
        std::string unread;
        // The space offered to each call, which must not exceed the 16 bytes of `buf` below.
        std::size_t room;
        std::vector<std::string> reads;  // "" is an end of file
    };
    const Case cases[] = {
        {"abc", 10, {"abc"}},
        {"abcdef", 4, {"abcd", "ef"}},
        {"ab" + mark + "cd", 10, {"ab", "", "cd"}},
        {mark + mark + "x", 10, {"", "", "x"}},
        {"a" + mark, 10, {"a", ""}},
    };
    // Each expected entry is one call on what the previous call left. For "ab", mark, "cd" the
    // first call returns 2 bytes and leaves the mark in front, the second returns 0 and removes
    // it, and the third returns "cd".
    for (const Case& c : cases) {
        std::string unread = c.unread;
        for (const std::string& expected : c.reads) {
            char buf[16];
            std::size_t count = takeUntilEndOfInput(unread, buf, c.room);
            EXPECT_EQ(std::string(buf, count), expected) << testing::PrintToString(c.unread);
        }
        EXPECT_EQ(unread, "") << testing::PrintToString(c.unread);
    }
}

// Affects only the read end it is given: a pipe's two ends carry separate status flags, so the
// tests' writes still block when the pipe is full.
void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads the output and record pipes as the console does, whenever either has
// bytes, and keeps the text in the order it would show it, each run of error
// text in [].
class FakeConsole {
  public:
    FakeConsole(int output, int records)
        : reading([this, output, records] {
              setNonBlocking(output);
              setNonBlocking(records);
              nuvik::OrderedStreamReader reader(output, records);
              pollfd fds[2] = {{records, POLLIN, 0}, {output, POLLIN, 0}};
              // `done` is sampled before the pipes are drained, so one full pass always follows
              // the moment it is seen. Checking it after the drain could miss bytes written
              // between the last read and the check.
              for (bool finishing = false; !finishing;) {
                  finishing = done;
                  // The 10 ms limit bounds how long a stop waits when nothing arrives; the result
                  // is not needed, as the reader is tried either way.
                  poll(fds, 2, 10);
                  while (reader.readAvailable(keep, 4096)) {
                  }
              }
          }) {}
    ~FakeConsole() { stop(); }
    FakeConsole(const FakeConsole&) = delete;
    FakeConsole& operator=(const FakeConsole&) = delete;

    // Everything written before this call.
    std::string shownAtLast() {
        // Joining the thread first makes `shown` and `last` readable without a lock. `keep` closes
        // a bracket only when output follows, so a final run of error text gets its "]" here.
        stop();
        return last == nuvik::ConsoleStream::error ? shown + "]" : shown;
    }

  private:
    void stop() {
        done = true;
        // Runs again from the destructor after `shownAtLast`; a thread already joined is skipped.
        if (reading.joinable()) reading.join();
    }

    std::atomic<bool> done{false};
    std::string shown;
    nuvik::ConsoleStream last = nuvik::ConsoleStream::output;
    // Brackets mark changes of stream, not single writes: output "a", errors "b" and "c", then
    // output "d" give "a[bc]d".
    const nuvik::OrderedStreamReader::Show keep = [this](nuvik::ConsoleStream stream,
                                                         std::string_view text) {
        if (stream != last) shown += stream == nuvik::ConsoleStream::error ? "[" : "]";
        shown += text;
        last = stream;
    };
    // Declared last so that the members its thread uses are constructed before it starts.
    std::thread reading;
};

// The console reads while the program writes: every error in its place among
// the output, one longer than a record holds included.
TEST(ErrorWriteHook, OutputAndErrorsReachTheConsoleInTheOrderWritten) {
    Pipe output, records;
    // The stream takes over the records' write end, while the output's is only lent: `output` goes
    // on writing to it and closes it.
    FILE* err = openHookedErrorOutput(records.giveWriteEnd(), output.fds[1]);
    ASSERT_NE(err, nullptr);
    std::string expected;
    // Declared after the pipes, so it is destroyed first and its thread has ended before their
    // descriptors close.
    FakeConsole console(output.readEnd(), records.readEnd());
    const std::string longError(3 * PIPE_BUF, 'e');
    for (int i = 0; i < 300; ++i) {
        const std::string out = "out " + std::to_string(i) + "\n";
        output.send(out);
        const std::string number = i == 150 ? longError : std::to_string(i);
        std::fputs("err ", err);  // an unbuffered stream: two writes
        std::fputs((number + "\n").c_str(), err);
        expected += out + "[err " + number + "\n]";
    }
    // Ending on output closes the last error's bracket, so no "]" is added to the expected text.
    output.send("end\n");
    EXPECT_EQ(console.shownAtLast(), expected + "end\n");
    std::fclose(err);
}

// Seeded random runs of output and error writes of any size, a record's
// length and beyond, read while they are written: the console's text is the
// transcript, whatever the reader's timing.
TEST(ErrorWriteHook, RandomWritesOfBothStreamsShowAsWritten) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // A fixed seed gives the same sequence on each run, so the seed printed on failure is
        // enough to repeat the writes.
        std::mt19937 random(seed);
        Pipe output, records;
        FILE* err = openHookedErrorOutput(records.giveWriteEnd(), output.fds[1]);
        ASSERT_NE(err, nullptr);
        FakeConsole console(output.readEnd(), records.readEnd());
        std::string expected;
        bool inError = false;
        for (int step = 0; step < 400; ++step) {
            const bool error = random() % 2 == 0;
            // About one write in ten may be up to three times PIPE_BUF long; the others have 1 to
            // 80 bytes.
            const std::size_t size =
                random() % 10 == 0 ? 1 + random() % (3 * PIPE_BUF) : 1 + random() % 80;
            // Errors are upper case and output lower case, and the letter moves on with each step,
            // so a misplaced piece shows: an error at step 27 is all "B".
            const std::string bytes(size, static_cast<char>((error ? 'A' : 'a') + step % 26));
            if (error) {
                ASSERT_EQ(std::fwrite(bytes.data(), 1, size, err), size);
            } else {
                output.send(bytes);
            }
            // Follows the bracket rule of FakeConsole's `keep`, so neighbouring writes to one
            // stream share a run.
            if (error != inError) expected += error ? "[" : "]";
            expected += bytes;
            inError = error;
        }
        std::fclose(err);
        EXPECT_EQ(console.shownAtLast(), inError ? expected + "]" : expected) << "seed " << seed;
    }
}

// Nothing waits for the console: with nobody reading, every write returns,
// and the console shown the pipes later sees them in the order written.
TEST(ErrorWriteHook, WritesReturnWithNobodyReadingAndKeepTheirOrder) {
    Pipe output, records;
    FILE* err = openHookedErrorOutput(records.giveWriteEnd(), output.fds[1]);
    ASSERT_NE(err, nullptr);
    std::string expected;
    // The output comes to 4890 bytes (10 lines of 3, 90 of 4 and 900 of 5), which fits a Linux
    // pipe's default capacity, so `send` does not block without a reader.
    for (int i = 0; i < 1000; ++i) {
        output.send("o" + std::to_string(i) + "\n");
        std::fputs(("e" + std::to_string(i) + "\n").c_str(), err);
        expected += "o" + std::to_string(i) + "\n[e" + std::to_string(i) + "\n]";
    }
    std::fclose(err);
    FakeConsole console(output.readEnd(), records.readEnd());
    EXPECT_EQ(console.shownAtLast(), expected);
}

// An error counted after output that never reaches this console (another
// pipe's) is shown all the same, once the output pipe is found empty.
TEST(ErrorWriteHook, ErrorWhoseOutputNeverComesStillShows) {
    Pipe elsewhere, output, records;
    elsewhere.send("never read\n");
    FILE* err = openHookedErrorOutput(records.giveWriteEnd(), elsewhere.fds[1]);
    std::fputs("Error: boom\n", err);
    std::fclose(err);
    output.send("shown\n");
    FakeConsole console(output.readEnd(), records.readEnd());
    // The error was written first but is expected last: the output that is at hand goes ahead of
    // it.
    EXPECT_EQ(console.shownAtLast(), "shown\n[Error: boom\n]");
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

// 18 is expected where no size can be read: no hyphen, nothing before it, or no number right after
// the first one, as in "Courier-Bold-14". A blank before the digits and letters after them do no
// harm.
INSTANTIATE_TEST_SUITE_P(Fonts, SetConsoleFont,
                         testing::Values(FontCase{"Monaco-12", 12}, FontCase{"Courier-14pt", 14},
                                         FontCase{"Monaco- 9", 9}, FontCase{"Monaco", 18},
                                         FontCase{"-12", 18}, FontCase{"Courier-Bold-14", 18},
                                         FontCase{"", 18}));

TEST(SetConsoleSize, RoundsHalvesUpAndKeepsFontSize) {
    // 480.5 tells the rounding rules apart: halves up gives 481, while rounding halves to even
    // would give 480.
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
    // Converting a double outside int's range, or a NaN, straight to int is undefined in C++, so
    // both need handling before the conversion. The huge width need only stay positive; the NaN
    // height must become 0.
    setConsoleSize(1e300, std::nan(""));
    ConsoleSettings settings = consoleSettings();
    EXPECT_GT(settings.pixelWidth, 0);
    EXPECT_EQ(settings.pixelHeight, 0);
}

class ConsoleFontFile : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        home = std::filesystem::temp_directory_path() / ("nuvik-font-" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
    }
    void TearDown() override { std::filesystem::remove_all(home); }
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read; earlier content is replaced.
    void write(const std::string& content) { std::ofstream(home / ".consoleFont") << content; }
    std::filesystem::path home;
};

TEST_F(ConsoleFontFile, FirstLineOnly) {
    write("Monaco-12\nCourier-30\n");
    EXPECT_EQ(readConsoleFontFile(home.string()), "Monaco-12");
}

TEST_F(ConsoleFontFile, EmptyFirstLineIsStillALine) {
    write("\nMonaco-12\n");
    // Holds only for a present but empty string; a result of nothing, as for the empty file in the
    // next test, would not equal "".
    EXPECT_EQ(readConsoleFontFile(home.string()), "");
}

TEST_F(ConsoleFontFile, MissingOrEmptyFileGivesNothing) {
    EXPECT_EQ(readConsoleFontFile(home.string()), std::nullopt);
    write("");
    EXPECT_EQ(readConsoleFontFile(home.string()), std::nullopt);
}

// Opening a FIFO would hold the start-up for ever; a folder cannot be read.
TEST_F(ConsoleFontFile, AnythingButARegularFileIsLeftAloneWithAWarning) {
    const std::string path = (home / ".consoleFont").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(readConsoleFontFile(home.string()), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: " + path + " is not a regular file; the console keeps its font size\n");
    // Frees the name, so that a folder can take the FIFO's place for the second half.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(readConsoleFontFile(home.string()), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
}

TEST_F(ConsoleFontFile, OnlyTheStartOfAHugeLineIsRead) {
    // The first line is over 4 MiB long, so its newline lies far beyond the 1024 bytes the result
    // may have; the cut line must still count as a line and keep its start.
    write("Monaco-12" + std::string(4 << 20, ' ') + "\nCourier-30\n");
    std::optional<std::string> line = readConsoleFontFile(home.string());
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->substr(0, 9), "Monaco-12");
    EXPECT_LE(line->size(), 1024u);
}

}  // namespace
