// errors: what an error the program catches costs (its stack's addresses are
// noted when it is made) against throwing and catching a std::runtime_error
// from the same depth, and what a throw costs on the thread that runs Main
// against another thread (the same: nothing is noted as anything is thrown). Prints each case's
// time per caught error, the fastest of its runs (--benchmark_repetitions=N), and its ratio to the
// baseline after the runs; aim at most 10 microseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "error.h"
#include "recordingreporter.h"
#include "startup.h"
#include "strlib.h"
#include "vector.h"

using namespace nuvik;

namespace {

// A program's stack is some calls deep when it fails; each case raises its
// failure this many calls below the benchmark's own frame.
constexpr int kDepth = 8;
// A deep recursion: more frames than an error notes.
constexpr int kDeepDepth = 200;

template <typename Raise>
[[gnu::noinline]] int raiseBelow(int depth, const Raise& raise) {
    if (depth == 0) return raise();
    int result = raiseBelow(depth - 1, raise);
    benchmark::DoNotOptimize(result);
    return result + 1;
}

int throwRuntimeError() {
    throw std::runtime_error("Selection index out of range");
}

int throwNumber() {
    throw 42;
}

int callError() {
    error("Selection index out of range");
}

int readPastTheEnd() {
    static Vector<int> three(3, 0);
    return three[3];
}

int parseWords() {
    return stringToInteger("twelve");
}

template <typename Exception, typename Raise>
void caughtAt(benchmark::State& state, int depth, const Raise& raise) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(raiseBelow(depth, raise));
        } catch (const Exception& ex) {
            benchmark::DoNotOptimize(&ex);
        }
    }
}

void BM_CaughtRuntimeError(benchmark::State& state) {
    caughtAt<std::runtime_error>(state, kDepth, throwRuntimeError);
}
BENCHMARK(BM_CaughtRuntimeError);

// The same throws on a thread of their own, which does not run Main.
template <typename Exception, typename Raise>
void caughtOnAnotherThread(benchmark::State& state, const Raise& raise) {
    std::thread([&] { caughtAt<Exception>(state, kDepth, raise); }).join();
}

void BM_CaughtRuntimeErrorOnAnotherThread(benchmark::State& state) {
    caughtOnAnotherThread<std::runtime_error>(state, throwRuntimeError);
}
BENCHMARK(BM_CaughtRuntimeErrorOnAnotherThread);

void BM_CaughtInt(benchmark::State& state) {
    caughtAt<int>(state, kDepth, throwNumber);
}
BENCHMARK(BM_CaughtInt);

void BM_CaughtIntOnAnotherThread(benchmark::State& state) {
    caughtOnAnotherThread<int>(state, throwNumber);
}
BENCHMARK(BM_CaughtIntOnAnotherThread);

void BM_CaughtError(benchmark::State& state) {
    caughtAt<ErrorException>(state, kDepth, callError);
}
BENCHMARK(BM_CaughtError);

void BM_CaughtVectorIndexError(benchmark::State& state) {
    caughtAt<ErrorException>(state, kDepth, readPastTheEnd);
}
BENCHMARK(BM_CaughtVectorIndexError);

void BM_CaughtStringToIntegerError(benchmark::State& state) {
    caughtAt<ErrorException>(state, kDepth, parseWords);
}
BENCHMARK(BM_CaughtStringToIntegerError);

// What the conversion costs when it succeeds: part of every call, failing or not.
void BM_StringToIntegerValid(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(raiseBelow(kDepth, [] { return stringToInteger("12"); }));
}
BENCHMARK(BM_StringToIntegerValid);

void BM_CaughtRuntimeErrorDeep(benchmark::State& state) {
    caughtAt<std::runtime_error>(state, kDeepDepth, throwRuntimeError);
}
BENCHMARK(BM_CaughtRuntimeErrorDeep);

void BM_CaughtErrorDeep(benchmark::State& state) {
    caughtAt<ErrorException>(state, kDeepDepth, callError);
}
BENCHMARK(BM_CaughtErrorDeep);

// A case's time: the fastest of its runs (a shared machine only ever slows a run down).
double secondsOf(std::map<std::string, double>& t, const std::string& name) {
    return t.count(name) ? t[name] : 0;
}

void printAgainst(std::map<std::string, double>& t, const char* name, const char* baseline) {
    const double seconds = secondsOf(t, name), baselineSeconds = secondsOf(t, baseline);
    if (seconds == 0 || baselineSeconds == 0) return;
    std::printf("%-30s %6.2f us per caught error, %.2fx %s (%.2f us)\n", name, seconds * 1e6,
                seconds / baselineSeconds, baseline, baselineSeconds * 1e6);
}

RecordingReporter reporter;

}  // namespace

// The cases run inside Main under the wrapper, where a program's errors are
// raised: the frames below Main are not walked.
int Main() {
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    mainWrapper();
    benchmark::Shutdown();

    auto& t = reporter.fastestSecondsPerIteration;
    for (const char* name :
         {"BM_CaughtError", "BM_CaughtVectorIndexError", "BM_CaughtStringToIntegerError"}) {
        printAgainst(t, name, "BM_CaughtRuntimeError");
    }
    // What a throw costs inside Main against another thread: aim at 1.
    printAgainst(t, "BM_CaughtRuntimeError", "BM_CaughtRuntimeErrorOnAnotherThread");
    printAgainst(t, "BM_CaughtInt", "BM_CaughtIntOnAnotherThread");
    printAgainst(t, "BM_CaughtErrorDeep", "BM_CaughtRuntimeErrorDeep");
    std::printf("(a valid stringToInteger alone takes %.2f us)\n",
                secondsOf(t, "BM_StringToIntegerValid") * 1e6);
    return 0;
}
