// consolehandoff: the program thread's reads and error writes meet the
// console's GUI thread here: a count of waiting reads, and the error records
// that carry their place among the output, so no write waits for the console.
#include "consolehandoff.h"
#include "consolestate.h"

#include <limits.h>  // PIPE_BUF
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace nuvik {

namespace {

using console::state;

// A record: the output count before it, the length of its text, the text.
// One record is one write no larger than PIPE_BUF, which a pipe never splits
// or interleaves with another's.
struct RecordHeader {
    std::uint64_t outputBefore;
    std::uint32_t length;
};
constexpr std::size_t kHeaderBytes = sizeof(std::uint64_t) + sizeof(std::uint32_t);
constexpr std::size_t kLongestRecordText = PIPE_BUF - kHeaderBytes;

// Linux answers for either end of a pipe.
std::uint64_t bytesInPipe(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 && count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::uint64_t outputWrittenSoFar(int outputFd) {
    std::lock_guard<std::mutex> lock(state().outputCountLock);
    return state().outputTaken + bytesInPipe(outputFd);
}

// Reads from the output pipe; takenAfter becomes the count of every byte
// taken from it, these included.
ssize_t readOutputCounted(int fd, char* buffer, std::size_t size, std::uint64_t& takenAfter) {
    std::lock_guard<std::mutex> lock(state().outputCountLock);
    ssize_t count;
    do {
        count = ::read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count > 0) state().outputTaken += static_cast<std::uint64_t>(count);
    takenAfter = state().outputTaken;
    return count;
}

bool writeWhole(int fd, const char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t written = ::write(fd, bytes, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

ReadWaiting::ReadWaiting() {
    state().waitingReads.fetch_add(1);
}

ReadWaiting::~ReadWaiting() {
    state().waitingReads.fetch_sub(1);
}

bool programIsReading() {
    return state().waitingReads.load() > 0;
}

ssize_t writeErrorRecords(int recordFd, int outputFd, const char* bytes, std::size_t n) {
    std::lock_guard<std::mutex> lock(state().recordWriteLock);
    char record[PIPE_BUF];
    std::size_t done = 0;
    while (done < n) {
        const RecordHeader header{outputWrittenSoFar(outputFd), static_cast<std::uint32_t>(std::min(
                                                                    n - done, kLongestRecordText))};
        std::memcpy(record, &header.outputBefore, sizeof header.outputBefore);
        std::memcpy(record + sizeof header.outputBefore, &header.length, sizeof header.length);
        std::memcpy(record + kHeaderBytes, bytes + done, header.length);
        if (!writeWhole(recordFd, record, kHeaderBytes + header.length)) {
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += header.length;
    }
    return static_cast<ssize_t>(n);
}

OrderedStreamReader::OrderedStreamReader(int outputFd, int recordFd)
    : outputFd_(outputFd),
      recordFd_(recordFd),
      outputEnded_(outputFd < 0),
      recordsEnded_(recordFd < 0) {}

void OrderedStreamReader::readRecords() {
    // The console reads far faster than a program writes records; the bound
    // only keeps a turn finite whatever the program's threads do.
    constexpr std::size_t kMostBytes = 1024 * 1024;
    char chunk[16 * PIPE_BUF];
    for (std::size_t taken = 0; !recordsEnded_ && taken < kMostBytes;) {
        const ssize_t count = ::read(recordFd_, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;  // nothing more for now
        if (count == 0) {
            recordsEnded_ = true;
            break;
        }
        partialRecord_.append(chunk, static_cast<std::size_t>(count));
        taken += static_cast<std::size_t>(count);
    }
    std::size_t at = 0;
    while (partialRecord_.size() - at >= kHeaderBytes) {
        RecordHeader header;
        std::memcpy(&header.outputBefore, partialRecord_.data() + at, sizeof header.outputBefore);
        std::memcpy(&header.length, partialRecord_.data() + at + sizeof header.outputBefore,
                    sizeof header.length);
        if (partialRecord_.size() - at - kHeaderBytes < header.length) break;
        records_.push_back(
            {header.outputBefore, partialRecord_.substr(at + kHeaderBytes, header.length)});
        at += kHeaderBytes + header.length;
    }
    partialRecord_.erase(0, at);
}

// Output bytes `start` to `start + output.size()` of the stream, with each
// record whose place lies among them shown in its place.
void OrderedStreamReader::showOutputAmongRecords(std::string_view output, std::uint64_t start,
                                                 const Show& show) {
    std::size_t shown = 0;
    while (!records_.empty() && records_.front().outputBefore <= start + output.size()) {
        const std::uint64_t place = records_.front().outputBefore;
        const std::size_t cut = place > start ? std::max<std::size_t>(place - start, shown) : shown;
        if (cut > shown) show(ConsoleStream::output, output.substr(shown, cut - shown));
        show(ConsoleStream::error, records_.front().text);
        records_.pop_front();
        shown = cut;
    }
    if (shown < output.size()) show(ConsoleStream::output, output.substr(shown));
}

// The records whose output has all been shown, and at least the first
// `atLeast`, whose output will not come.
void OrderedStreamReader::showRecordsDue(std::uint64_t outputShown, std::size_t atLeast,
                                         const Show& show) {
    while (!records_.empty() && (atLeast > 0 || records_.front().outputBefore <= outputShown)) {
        show(ConsoleStream::error, records_.front().text);
        records_.pop_front();
        if (atLeast > 0) --atLeast;
    }
}

bool OrderedStreamReader::readAvailable(const Show& show, std::size_t limit) {
    constexpr std::size_t kOutputChunk = 256 * 1024;
    buffer_.resize(kOutputChunk);
    readRecords();
    std::size_t total = 0;
    while (!outputEnded_) {
        // Records read before an output read that finds the pipe empty had
        // their output in it when they were written: none of it will come.
        const std::size_t recordsBefore = records_.size();
        std::uint64_t taken = 0;
        const ssize_t count = readOutputCounted(outputFd_, buffer_.data(), buffer_.size(), taken);
        // Records written meanwhile may belong before some of these bytes.
        readRecords();
        if (count > 0) {
            const auto size = static_cast<std::size_t>(count);
            showOutputAmongRecords(std::string_view(buffer_.data(), size), taken - size, show);
            total += size;
            if (total >= limit) return true;
            continue;
        }
        if (count == 0) outputEnded_ = true;
        showRecordsDue(taken, outputEnded_ ? records_.size() : recordsBefore, show);
        return false;
    }
    showRecordsDue(0, records_.size(), show);
    return false;
}

}  // namespace nuvik
