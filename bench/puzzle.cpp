// bench-puzzle: what the puzzle's animation costs beyond its pauses, and the path
// search's failure table (a Map of Sets) against a flat bit table on large searches.
//
// Runs like the program: a QApplication on the main thread (offscreen unless
// QT_QPA_PLATFORM says otherwise) and the benchmarks on a second, program thread.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gwindow-qt.h"
#include "gwindow.h"
#include "qtbench.h"
#include "zintu-file-read.h"
#include "zintu-graphics.h"
#include "zintu-puzzle-solution.h"
#include "zintu-search-tally.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- Animation steps -------------------------------------------------------------

// The display's pause without the sleep: ask for the flush and wait until the GUI
// thread has copied the buffer onto the window, so a step's time holds its drawing
// and its flush. The thread blocks meanwhile: spinning on sched_yield, it would
// push its own turn back at every call and, on a loaded machine, wait long for busy threads.
void flushWithoutSleeping(double) {
    int before = nuvik::flushCount();
    repaint();
    if (!nuvik::waitForFlushCount(before + 1, std::chrono::seconds(10))) {
        std::fputs("bench-puzzle: a flush did not come within 10 s\n", stderr);
        std::exit(1);
    }
}

ZintuDisplay& display() {
    static ZintuDisplay* shared = new ZintuDisplay(flushWithoutSleeping);  // never freed
    return *shared;
}

// The shipped puzzle's size: 14 by 14 cells of "I", with a space in the first column.
Grid<char> benchBoard() {
    Grid<char> grid;
    grid.resize(14, 14);
    for (int r = 0; r < 14; r++) {
        for (int c = 0; c < 14; c++)
            grid[r][c] = c == 0 ? ' ' : 'I';
    }
    return grid;
}

// A trial walk as long as the text but one cell, as deep as the search goes.
void layLongTrialWalk() {
    display().drawBoard(benchBoard());
    for (int i = 0; i < 182; i++)
        display().provisonallyMove({(i / 14) % 14, i % 14});
}

std::map<std::string, double> stepSeconds;  // mean time of each step, by name

void recordMean(benchmark::State& state, const std::string& name, double seconds) {
    stepSeconds[name] = seconds / static_cast<double>(state.iterations());
}

// Times one call of `step` as this iteration's time and returns it in seconds.
template <typename Step>
double timeStep(benchmark::State& state, Step step) {
    auto start = Clock::now();
    step();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    return seconds;
}

void BM_TrialStep(benchmark::State& state) {
    layLongTrialWalk();
    double total = 0;
    coord cell{13, 13};
    for (auto _ : state) {
        total += timeStep(state, [&] { display().provisonallyMove(cell); });
        state.PauseTiming();
        display().eraseProvisionalMove(cell);
        state.ResumeTiming();
    }
    recordMean(state, "trial step", total);
}

void BM_GiveUpVeto(benchmark::State& state) {
    layLongTrialWalk();
    double total = 0;
    coord cell{13, 13};
    for (auto _ : state) {
        state.PauseTiming();
        display().provisonallyMove(cell);
        state.ResumeTiming();
        total += timeStep(state, [&] { display().vetoProvisionalMove(cell); });
        state.PauseTiming();
        display().eraseProvisionalMove(cell);
        state.ResumeTiming();
    }
    recordMean(state, "give-up: veto", total);
}

void BM_GiveUpErase(benchmark::State& state) {
    layLongTrialWalk();
    double total = 0;
    coord cell{13, 13};
    for (auto _ : state) {
        state.PauseTiming();
        display().provisonallyMove(cell);
        display().vetoProvisionalMove(cell);
        state.ResumeTiming();
        total += timeStep(state, [&] { display().eraseProvisionalMove(cell); });
    }
    recordMean(state, "give-up: erase", total);
}

void BM_ReplayStep(benchmark::State& state) {
    display().drawBoard(benchBoard());
    // Along row 0: a space, then seven letters, as in " XXXVIII", then a space again;
    // the space blanks the seven shaded cells, the costliest step of the replay.
    std::vector<coord> cycle;
    for (int c = 0; c < 8; c++)
        cycle.push_back({0, c});
    cycle.push_back({1, 0});
    double total = 0;
    size_t next = 0;
    for (auto _ : state) {
        total += timeStep(state, [&] { display().officiallyMove(cycle[next]); });
        next = (next + 1) % cycle.size();
    }
    recordMean(state, "replay step", total);
}

// The baseline: the window's real 20 millisecond pause, flush and sleep.
void BM_Pause20(benchmark::State& state) {
    display().drawBoard(benchBoard());
    double total = 0;
    for (auto _ : state) {
        total += timeStep(state, [&] { pause(kTrialPauseMilliseconds); });
    }
    recordMean(state, "pause 20 ms", total);
}

// ---- Failure tables --------------------------------------------------------------

// The flat alternative: one bit per (cell, text position).
class FlatFailureTable {
  public:
    FlatFailureTable(int nRows, int nCols, int textLength)
        : cols(nCols),
          positions(textLength + 1),
          bits(static_cast<size_t>(nRows) * nCols * positions) {}
    bool has(const coord& pos, int index) const { return bits[slot(pos, index)]; }
    void add(const coord& pos, int index) { bits[slot(pos, index)] = true; }
    size_t bytes() const { return (bits.size() + 7) / 8; }

  private:
    size_t slot(const coord& pos, int index) const {
        return (static_cast<size_t>(pos.row) * cols + pos.col) * positions + index;
    }
    int cols;
    int positions;
    std::vector<bool> bits;
};

bool hasFailed(FlatFailureTable& failures, const coord& pos, int index) {
    return failures.has(pos, index);
}

void recordFailure(FlatFailureTable& failures, const coord& pos, int index) {
    failures.add(pos, index);
}

struct SearchCase {
    std::string name;
    Grid<char> grid;
    coord start;
    std::string text;
};

// zintu-solve's own input: the generated field, on which the Zintu text fails only after
// the search has visited every ring around the start.
SearchCase fieldCase() {
    SearchCase c{"field-300 (Zintu text)", {}, {}, kZintuWord};
    std::filesystem::path data =
        std::filesystem::path(__FILE__).parent_path() / "../tests/puzzle/data/field-300.txt";
    readMaze(c.grid, c.start, data.string());
    return c;
}

// A checkerboard of spaces and "I" with a text of " I" pairs ending in an "L" that no
// cell holds: every cell within reach at every position of its parity is explored.
SearchCase checkerboardCase() {
    constexpr int kRadius = 150;
    SearchCase c{"checkerboard-301 (\" I\" x 75 + \"L\")", {}, {kRadius, kRadius}, {}};
    c.grid.resize(2 * kRadius + 1, 2 * kRadius + 1);
    for (int r = 0; r <= 2 * kRadius; r++) {
        for (int col = 0; col <= 2 * kRadius; col++)
            c.grid[r][col] = (r + col) % 2 ? 'I' : ' ';
    }
    for (int i = 0; i < kRadius / 2; i++)
        c.text += " I";
    c.text += "L";
    return c;
}

std::vector<SearchCase>& searchCases() {
    static std::vector<SearchCase>* cases =
        new std::vector<SearchCase>{fieldCase(), checkerboardCase()};
    return *cases;
}

struct SearchFigures {
    long long pairs = 0;
    double mapSeconds = 0, flatSeconds = 0;
    size_t mapBytes = 0, flatBytes = 0;
};
std::map<std::string, SearchFigures> searchFigures;

size_t heapInUse() {
    return mallinfo2().uordblks;
}

void BM_SearchWithMap(benchmark::State& state) {
    const SearchCase& c = searchCases()[state.range(0)];
    SearchFigures& figures = searchFigures[c.name];
    double total = 0;
    for (auto _ : state) {
        SearchTally tally;
        Stack<coord> path;
        size_t before = heapInUse();
        auto start = Clock::now();
        {
            FailureTable failures;
            benchmark::DoNotOptimize(
                solutionExists(tally, c.grid, c.text, 0, c.start, path, failures));
            total += std::chrono::duration<double>(Clock::now() - start).count();
            figures.mapBytes = heapInUse() - before;
        }
        figures.pairs = tally.tried;
    }
    figures.mapSeconds = total / static_cast<double>(state.iterations());
    state.counters["pairs"] = static_cast<double>(figures.pairs);
    state.SetLabel(c.name);
}

void BM_SearchWithFlatBits(benchmark::State& state) {
    const SearchCase& c = searchCases()[state.range(0)];
    SearchFigures& figures = searchFigures[c.name];
    double total = 0;
    for (auto _ : state) {
        SearchTally tally;
        Stack<coord> path;
        auto start = Clock::now();
        FlatFailureTable failures(c.grid.numRows(), c.grid.numCols(),
                                  static_cast<int>(c.text.size()));
        benchmark::DoNotOptimize(solutionExists(tally, c.grid, c.text, 0, c.start, path, failures));
        total += std::chrono::duration<double>(Clock::now() - start).count();
        figures.flatBytes = failures.bytes();
    }
    figures.flatSeconds = total / static_cast<double>(state.iterations());
    state.SetLabel(c.name);
}

void printRatios() {
    double pause20 = stepSeconds["pause 20 ms"];
    std::printf("\nAnimation steps, drawing and flush, against the pause after each:\n");
    struct Step {
        const char* name;
        double pauseMs;
    };
    for (Step step : {Step{"trial step", 20}, Step{"give-up: veto", 20}, Step{"give-up: erase", 20},
                      Step{"replay step", 100}}) {
        double seconds = stepSeconds[step.name];
        std::printf("  %-16s %8.3f ms = %5.2f%% of its %3.0f ms pause\n", step.name, seconds * 1e3,
                    100 * seconds / (step.pauseMs / 1e3), step.pauseMs);
    }
    std::printf("  (measured here: a 20 ms pause takes %.3f ms)\n", pause20 * 1e3);

    std::printf("\nFailure table: Map<coord, Set<int>> against a flat bit table:\n");
    for (const auto& [name, f] : searchFigures) {
        std::printf("  %s: %lld (cell, position) pairs explored\n", name.c_str(), f.pairs);
        std::printf("    map  %8.2f ms, %8.2f MB    flat bits %8.2f ms, %8.2f MB\n",
                    f.mapSeconds * 1e3, f.mapBytes / 1e6, f.flatSeconds * 1e3, f.flatBytes / 1e6);
        std::printf("    time map/flat = %.2f, memory map/flat = %.2f\n",
                    f.mapSeconds / f.flatSeconds,
                    static_cast<double>(f.mapBytes) / static_cast<double>(f.flatBytes));
    }
}

void registerBenchmarks() {
    for (auto* bm : {benchmark::RegisterBenchmark("BM_TrialStep", BM_TrialStep),
                     benchmark::RegisterBenchmark("BM_GiveUpVeto", BM_GiveUpVeto),
                     benchmark::RegisterBenchmark("BM_GiveUpErase", BM_GiveUpErase),
                     benchmark::RegisterBenchmark("BM_ReplayStep", BM_ReplayStep)}) {
        bm->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
    }
    benchmark::RegisterBenchmark("BM_Pause20", BM_Pause20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    for (int i = 0; i < 2; i++) {
        benchmark::RegisterBenchmark("BM_SearchWithMap", BM_SearchWithMap)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("BM_SearchWithFlatBits", BM_SearchWithFlatBits)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    runBesideEventLoop(argc, argv, registerBenchmarks, [] {
        display();  // the window and its first showing, outside the timings
        benchmark::RunSpecifiedBenchmarks();
        printRatios();
    });
}
