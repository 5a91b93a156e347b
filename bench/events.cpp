// bench-events: cost of posting and dropping events, against the bare queue
// container, and a click taken from behind 100000 queued mouse moves.
#include "gevents.h"
#include "queue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "recordingreporter.h"

namespace {

constexpr int kBatch = 10000;
constexpr int kBacklog = 100000;

void dropEverything() {
    GEvent e;
    while (getNextEvent(e)) {
    }
}

// Baselines: the container alone, no lock and no wake-up. Like the event
// queue, it has grown to its working size before the timed rounds.
void BM_BareQueueEnqueue(benchmark::State& state) {
    const GMouseEvent move(MOUSE_MOVED, nullptr, 10, 20);
    Queue<GEvent> queue;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; i++)
            queue.enqueue(move);
        state.PauseTiming();
        while (!queue.isEmpty())
            queue.dequeue();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareQueueEnqueue);

void BM_BareQueueDequeue(benchmark::State& state) {
    const GMouseEvent move(MOUSE_MOVED, nullptr, 10, 20);
    Queue<GEvent> queue;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatch; i++)
            queue.enqueue(move);
        state.ResumeTiming();
        while (!queue.isEmpty())
            benchmark::DoNotOptimize(queue.dequeue());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareQueueDequeue);

// postEvent: the lock, the copy into the queue, the waiter test.
void BM_PostEvent(benchmark::State& state) {
    const GMouseEvent move(MOUSE_MOVED, nullptr, 10, 20);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; i++)
            postEvent(move);
        state.PauseTiming();
        dropEverything();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PostEvent);

// A typed wait dropping queued moves one by one until the click.
void BM_DropEventInWaitForClick(benchmark::State& state) {
    const GMouseEvent move(MOUSE_MOVED, nullptr, 10, 20);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatch; i++)
            postEvent(move);
        postEvent(GMouseEvent(MOUSE_CLICKED, nullptr, 1, 2));
        state.ResumeTiming();
        GMouseEvent click;
        waitForClick(click);
        benchmark::DoNotOptimize(click);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DropEventInWaitForClick);

// The load of a program that paused while the mouse moved for a long time.
void BM_ClickBehindHundredThousandMoves(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kBacklog; i++)
            postEvent(GMouseEvent(MOUSE_MOVED, nullptr, i % 500, 7));
        postEvent(GMouseEvent(MOUSE_CLICKED, nullptr, 123, 45));
        GMouseEvent click;
        waitForClick(click);
        if (click.getX() != 123 || click.getY() != 45) {
            state.SkipWithError("waitForClick did not return the click");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBacklog);
}
BENCHMARK(BM_ClickBehindHundredThousandMoves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& t = reporter.secondsPerIteration;
    auto perEvent = [&](const char* name) { return t[name] / kBatch * 1e9; };
    if (t.count("BM_PostEvent") && t.count("BM_BareQueueEnqueue")) {
        std::printf("post:  %.1f ns per event, %.2fx the bare enqueue (%.1f ns)\n",
                    perEvent("BM_PostEvent"), t["BM_PostEvent"] / t["BM_BareQueueEnqueue"],
                    perEvent("BM_BareQueueEnqueue"));
    }
    if (t.count("BM_DropEventInWaitForClick") && t.count("BM_BareQueueDequeue")) {
        std::printf("drop:  %.1f ns per event, %.2fx the bare dequeue (%.1f ns)\n",
                    perEvent("BM_DropEventInWaitForClick"),
                    t["BM_DropEventInWaitForClick"] / t["BM_BareQueueDequeue"],
                    perEvent("BM_BareQueueDequeue"));
    }
    if (t.count("BM_ClickBehindHundredThousandMoves")) {
        const double seconds = t["BM_ClickBehindHundredThousandMoves"];
        std::printf(
            "100000 moves posted, then dropped by waitForClick, click returned: %.1f ms "
            "(%.3f of one second)\n",
            seconds * 1e3, seconds);
    }
    return 0;
}
