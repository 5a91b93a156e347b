// consolehandoff: what the program thread and the console's GUI thread tell
// each other about the standard streams, so that neither waits for the other.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace nuvik {

/// Marks, for its lifetime, that the program is blocked in a read of its
/// standard input: lines the user sends meanwhile are meant for it.
class ReadWaiting {
  public:
    ReadWaiting();
    ~ReadWaiting();
    ReadWaiting(const ReadWaiting&) = delete;
    ReadWaiting& operator=(const ReadWaiting&) = delete;
};

/// True while a read of standard input is waiting for the user.
bool programIsReading();

/**
 * Writes n bytes of error text into the record pipe recordFd as records,
 * each tagged with how many bytes had been written into the output pipe
 * behind outputFd when it was written, so that the console can show the two
 * in the order written. Returns as soon as the records are in the pipe (it
 * blocks only while that pipe is full): n, or -1 when nothing could be
 * written. Records of several threads never interleave.
 */
ssize_t writeErrorRecords(int recordFd, int outputFd, const char* bytes, std::size_t n);

/// The two streams the console shows.
enum class ConsoleStream { output, error };

/**
 * The console's side of the ordered channel: reads the output pipe and the
 * record pipe, both non-blocking, and hands their text on in the order the
 * program wrote it. Only one reader of an output pipe counts its bytes.
 */
class OrderedStreamReader {
  public:
    using Show = std::function<void(ConsoleStream, std::string_view)>;

    /// Either descriptor may be -1: that stream is then never read.
    OrderedStreamReader(int outputFd, int recordFd);

    /**
     * Reads what the pipes hold now, stopping once about `limit` output bytes
     * have been read, and passes the text to show in the order written.
     * Returns true when the output pipe may hold more.
     */
    bool readAvailable(const Show& show, std::size_t limit);

    /// True once every writer of the output pipe has closed it.
    bool outputEnded() const { return outputEnded_; }
    /// True once every writer of the record pipe has closed it.
    bool recordsEnded() const { return recordsEnded_; }

  private:
    struct Record {
        std::uint64_t outputBefore;
        std::string text;
    };

    void readRecords();
    void showOutputAmongRecords(std::string_view output, std::uint64_t start, const Show& show);
    void showRecordsDue(std::uint64_t outputShown, std::size_t atLeast, const Show& show);

    int outputFd_;
    int recordFd_;
    bool outputEnded_ = false;
    bool recordsEnded_ = false;
    std::string partialRecord_;  // a record's first bytes, the rest still in the pipe
    std::deque<Record> records_;
    std::string buffer_;
};

}  // namespace nuvik
