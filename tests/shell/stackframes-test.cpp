// stackframes-test: code addresses of this test resolved to functions and lines.
#include "stackframes.h"

#include <execinfo.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using nuvik::crashreport::StackFrame;

// Kept out of line so that it has a frame under its own name, which fromRecorder searches for.
[[gnu::noinline]] std::vector<std::uintptr_t> recordedByCaller() {
    void* frames[8];
    // Stores at most the 8 innermost return addresses; callers further out are cut off.
    int count = backtrace(frames, 8);
    std::vector<std::uintptr_t> addresses;
    for (int i = 0; i < count; ++i)
        addresses.push_back(reinterpret_cast<std::uintptr_t>(frames[i]));
    return addresses;
}

// Adding 2 gives the line of the call inside recordedInline, and the test adds 4 more for the call
// inside callsInlined. A line inserted anywhere from here to that second call, even a comment,
// breaks these sums.
constexpr int kInlinedLine = __LINE__ + 2;
[[gnu::always_inline]] inline std::vector<std::uintptr_t> recordedInline() {
    return recordedByCaller();
}

[[gnu::noinline]] std::vector<std::uintptr_t> callsInlined() {
    return recordedInline();
}

// The frames from recordedByCaller's outwards: a sanitizer's own
// backtrace adds frames of its interceptor above it.
std::vector<StackFrame> fromRecorder(std::vector<StackFrame> frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].function == "(anonymous namespace)::recordedByCaller()") {
            return {frames.begin() + static_cast<std::ptrdiff_t>(i), frames.end()};
        }
    }
    // Without the recorder's frame the result is empty, so the size assertions stop a test before
    // it indexes the frames.
    return {};
}

bool endsWith(const std::string& text, const std::string& end) {
    // The length is compared first because the subtraction would wrap around for a text shorter
    // than the ending, and compare would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(StackFrames, ResolvesFunctionsFilesAndLines) {
    // The recorder is called straight from the test body, so frame 0 is the recorder and frame 1
    // the test.
    std::vector<StackFrame> frames = fromRecorder(nuvik::stackframes::resolve(recordedByCaller()));
    ASSERT_GE(frames.size(), 2u);
    EXPECT_TRUE(endsWith(frames[0].file, "stackframes-test.cpp")) << frames[0].file;
    EXPECT_EQ(frames[1].function,
              "(anonymous namespace)::StackFrames_ResolvesFunctionsFilesAndLines_Test::TestBody()");
    EXPECT_TRUE(endsWith(frames[1].file, "stackframes-test.cpp"));
    EXPECT_EQ(frames.back().file, "");  // the C runtime's start, without debug information here
}

TEST(StackFrames, InlinedCodeGetsAFrameOfItsOwnAtTheCallsLine) {
    // One return address inside callsInlined has to yield two frames, the inlined function first
    // and then the function that holds it, so three frames here come from two addresses.
    std::vector<StackFrame> frames = fromRecorder(nuvik::stackframes::resolve(callsInlined()));
    ASSERT_GE(frames.size(), 3u);
    // Inlined code has only its plain name in the debug information.
    EXPECT_EQ(frames[1].function, "recordedInline");
    EXPECT_EQ(frames[1].line, kInlinedLine);
    EXPECT_EQ(frames[2].function, "(anonymous namespace)::callsInlined()");
    // The outer frame carries the line where recordedInline is called, not the line of the inlined
    // code.
    EXPECT_EQ(frames[2].line, kInlinedLine + 4);
    EXPECT_TRUE(endsWith(frames[2].file, "stackframes-test.cpp"));
}

TEST(StackFrames, AnAddressOutsideEveryModuleKeepsOnlyItsNumber) {
    // An address that resolves to nothing must still produce a frame, so that results do not lose
    // entries.
    std::vector<StackFrame> frames = nuvik::stackframes::resolve({0x10});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].function, "");
    EXPECT_EQ(frames[0].module, "");
    EXPECT_EQ(frames[0].address, 0x10u);
}

}  // namespace
