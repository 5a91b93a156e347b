// collections: speed of the checked collections against the standard containers.
// Prints each pair's time ratio (ours / standard) after the runs; aim at most 1.5.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map.h"
#include "queue.h"
#include "set.h"
#include "vector.h"

namespace {

constexpr int kElements = 10000;

std::vector<int> shuffledKeys(int n) {
    std::vector<int> keys(n);
    for (int i = 0; i < n; i++)
        keys[i] = i * 7;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(2024));
    return keys;
}

std::vector<std::string> shuffledNames(int n) {
    std::vector<std::string> names;
    for (int key : shuffledKeys(n))
        names.push_back("color-name-" + std::to_string(key));
    return names;
}

// Lookups alternate between present keys and absent ones (odd multiples).
std::vector<int> probeKeys(int n) {
    std::vector<int> probes = shuffledKeys(n);
    for (int i = 0; i < n; i += 2)
        probes[i] += 1;
    return probes;
}

// The names looked up: every other one made absent.
std::vector<std::string> nameProbes(int n) {
    std::vector<std::string> probes = shuffledNames(n);
    for (int i = 0; i < n; i += 2)
        probes[i] += "?";
    return probes;
}

// The element count of a case that runs at several sizes.
int elementsOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

long minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Reports the minor page faults per iteration of a case (first touches of memory
// fresh from the system) beside its time, counted outside the timed loop.
class PageFaults {
  public:
    explicit PageFaults(benchmark::State& measured) : state(measured), atStart(minorPageFaults()) {}
    ~PageFaults() {
        state.counters["faults"] = benchmark::Counter(
            static_cast<double>(minorPageFaults() - atStart), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& state;
    long atStart;
};

// Appends from empty, so the time includes every growth up to the final size.
void VectorAdd(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    for (auto _ : state) {
        Vector<int> v;
        for (int i = 0; i < n; i++)
            v.add(i);
        benchmark::DoNotOptimize(v[n - 1]);
    }
}

void StdVectorPushBack(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    for (auto _ : state) {
        std::vector<int> v;
        for (int i = 0; i < n; i++)
            v.push_back(i);
        benchmark::DoNotOptimize(v[n - 1]);
    }
}

// Elements of a class type, which growth moves rather than copies.
void VectorAddString(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    const std::string text = "a string too long for the small-string buffer";
    for (auto _ : state) {
        Vector<std::string> v;
        for (int i = 0; i < n; i++)
            v.add(text);
        benchmark::DoNotOptimize(v[n - 1]);
    }
}

void StdVectorPushBackString(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    const std::string text = "a string too long for the small-string buffer";
    for (auto _ : state) {
        std::vector<std::string> v;
        for (int i = 0; i < n; i++)
            v.push_back(text);
        benchmark::DoNotOptimize(v[n - 1]);
    }
}

// Sorting n shuffled values; each run first copies them back into the
// container it sorts, which costs the same for both and little beside the sort.
std::vector<int> shuffledValues(int n) {
    std::vector<int> values(static_cast<std::size_t>(n));
    std::mt19937 random(2024);
    for (int& value : values)
        value = static_cast<int>(random() % 1000000000);
    return values;
}

void VectorSort(benchmark::State& state) {
    std::vector<int> source = shuffledValues(elementsOf(state));
    Vector<int> v(elementsOf(state), 0);
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), v.begin());
        v.sort();
        benchmark::DoNotOptimize(v[0]);
    }
}

// std::sort over the vector's own iterators rather than its sort().
void VectorStdSortIterators(benchmark::State& state) {
    std::vector<int> source = shuffledValues(elementsOf(state));
    Vector<int> v(elementsOf(state), 0);
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), v.begin());
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v[0]);
    }
}

void StdVectorSort(benchmark::State& state) {
    std::vector<int> source = shuffledValues(elementsOf(state));
    std::vector<int> v(source.size());
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), v.begin());
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v[0]);
    }
}

void VectorIndexedRead(benchmark::State& state) {
    Vector<int> v;
    for (int i = 0; i < kElements; i++)
        v.add(i);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < kElements; i++)
            sum += v[i];
        benchmark::DoNotOptimize(sum);
    }
}

void StdVectorAt(benchmark::State& state) {
    std::vector<int> v;
    for (int i = 0; i < kElements; i++)
        v.push_back(i);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < kElements; i++)
            sum += v.at(i);
        benchmark::DoNotOptimize(sum);
    }
}

void MapIntInsertLookup(benchmark::State& state) {
    std::vector<int> keys = shuffledKeys(kElements);
    std::vector<int> probes = probeKeys(kElements);
    for (auto _ : state) {
        Map<int, int> m;
        for (int key : keys)
            m[key] = key;
        int found = 0;
        for (int key : probes)
            found += m.containsKey(key);
        benchmark::DoNotOptimize(found);
    }
}

void StdMapIntInsertLookup(benchmark::State& state) {
    std::vector<int> keys = shuffledKeys(kElements);
    std::vector<int> probes = probeKeys(kElements);
    for (auto _ : state) {
        std::map<int, int> m;
        for (int key : keys)
            m[key] = key;
        int found = 0;
        for (int key : probes)
            found += m.count(key) != 0;
        benchmark::DoNotOptimize(found);
    }
}

void MapStringInsertLookup(benchmark::State& state) {
    std::vector<std::string> names = shuffledNames(kElements);
    std::vector<std::string> probes = nameProbes(kElements);
    for (auto _ : state) {
        Map<std::string, int> m;
        for (const std::string& name : names)
            m[name] = 1;
        int found = 0;
        for (const std::string& name : probes)
            found += m.containsKey(name);
        benchmark::DoNotOptimize(found);
    }
}

void StdMapStringInsertLookup(benchmark::State& state) {
    std::vector<std::string> names = shuffledNames(kElements);
    std::vector<std::string> probes = nameProbes(kElements);
    for (auto _ : state) {
        std::map<std::string, int> m;
        for (const std::string& name : names)
            m[name] = 1;
        int found = 0;
        for (const std::string& name : probes)
            found += m.count(name) != 0;
        benchmark::DoNotOptimize(found);
    }
}

void SetIntAddContains(benchmark::State& state) {
    std::vector<int> keys = shuffledKeys(kElements);
    std::vector<int> probes = probeKeys(kElements);
    for (auto _ : state) {
        Set<int> s;
        for (int key : keys)
            s.add(key);
        int found = 0;
        for (int key : probes)
            found += s.contains(key);
        benchmark::DoNotOptimize(found);
    }
}

void StdSetIntInsertCount(benchmark::State& state) {
    std::vector<int> keys = shuffledKeys(kElements);
    std::vector<int> probes = probeKeys(kElements);
    for (auto _ : state) {
        std::set<int> s;
        for (int key : keys)
            s.insert(key);
        int found = 0;
        for (int key : probes)
            found += s.count(key) != 0;
        benchmark::DoNotOptimize(found);
    }
}

// A burst of n that makes the ring grow from 10 slots past n, then as many
// single steps through the full ring.
void QueueEnqueueDequeue(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    for (auto _ : state) {
        Queue<int> q;
        long long sum = 0;
        for (int i = 0; i < n; i++)
            q.enqueue(i);
        for (int i = 0; i < n; i++) {
            q.enqueue(i);
            sum += q.dequeue();
        }
        while (!q.isEmpty())
            sum += q.dequeue();
        benchmark::DoNotOptimize(sum);
    }
}

void StdDequePushPop(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    for (auto _ : state) {
        std::deque<int> q;
        long long sum = 0;
        for (int i = 0; i < n; i++)
            q.push_back(i);
        for (int i = 0; i < n; i++) {
            q.push_back(i);
            sum += q.front();
            q.pop_front();
        }
        while (!q.empty()) {
            sum += q.front();
            q.pop_front();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Two in, one out until n are queued: the ring grows while it is drained and
// wraps between growths.
void QueueGrowWhileDrained(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    for (auto _ : state) {
        Queue<int> q;
        long long sum = 0;
        for (int i = 0; i < n; i++) {
            q.enqueue(i);
            q.enqueue(i);
            sum += q.dequeue();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void StdDequeGrowWhileDrained(benchmark::State& state) {
    int n = elementsOf(state);
    PageFaults faults(state);
    for (auto _ : state) {
        std::deque<int> q;
        long long sum = 0;
        for (int i = 0; i < n; i++) {
            q.push_back(i);
            q.push_back(i);
            sum += q.front();
            q.pop_front();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The event queue's pattern: a few dozen events queued, one in, one out.
void QueueSteady(benchmark::State& state) {
    Queue<int> q;
    for (int i = 0; i < 50; i++)
        q.enqueue(i);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < kElements; i++) {
            q.enqueue(i);
            sum += q.dequeue();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void StdDequeSteady(benchmark::State& state) {
    std::deque<int> q;
    for (int i = 0; i < 50; i++)
        q.push_back(i);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < kElements; i++) {
            q.push_back(i);
            sum += q.front();
            q.pop_front();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Each case runs several times and the fastest run counts: on a shared
// machine the other runs mostly measure the neighbours.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

#define COLLECTION_BENCHMARK(fn) \
    BENCHMARK(fn)->Repetitions(7)->ReportAggregatesOnly(true)->ComputeStatistics("min", fastest)

// A case at 10^3, 10^5 and `largest` elements; the largest ones last long
// enough per run that fewer repetitions do.
#define BENCHMARK_UP_TO(fn, largest)    \
    BENCHMARK(fn)                       \
        ->Arg(1000)                     \
        ->Arg(100000)                   \
        ->Arg(largest)                  \
        ->Unit(benchmark::kMicrosecond) \
        ->Repetitions(5)                \
        ->ReportAggregatesOnly(true)    \
        ->ComputeStatistics("min", fastest)

// The cases that grow a container, at three sizes.
#define SIZED_BENCHMARK(fn) BENCHMARK_UP_TO(fn, 10000000)

// The sorts, at 10^3, 10^5 and 10^6 elements.
#define SORT_BENCHMARK(fn) BENCHMARK_UP_TO(fn, 1000000)

SIZED_BENCHMARK(VectorAdd);
SIZED_BENCHMARK(StdVectorPushBack);
SIZED_BENCHMARK(VectorAddString);
SIZED_BENCHMARK(StdVectorPushBackString);
SORT_BENCHMARK(VectorSort);
SORT_BENCHMARK(VectorStdSortIterators);
SORT_BENCHMARK(StdVectorSort);
COLLECTION_BENCHMARK(VectorIndexedRead);
COLLECTION_BENCHMARK(StdVectorAt);
COLLECTION_BENCHMARK(MapIntInsertLookup);
COLLECTION_BENCHMARK(StdMapIntInsertLookup);
COLLECTION_BENCHMARK(MapStringInsertLookup);
COLLECTION_BENCHMARK(StdMapStringInsertLookup);
COLLECTION_BENCHMARK(SetIntAddContains);
COLLECTION_BENCHMARK(StdSetIntInsertCount);
SIZED_BENCHMARK(QueueEnqueueDequeue);
SIZED_BENCHMARK(StdDequePushPop);
SIZED_BENCHMARK(QueueGrowWhileDrained);
SIZED_BENCHMARK(StdDequeGrowWhileDrained);
COLLECTION_BENCHMARK(QueueSteady);
COLLECTION_BENCHMARK(StdDequeSteady);

// Keeps each case's fastest time per iteration (the time of its only run
// when not repeated) so the ratios can be printed at the end. A sized case is
// kept under its name and size, as "VectorAdd/1000".
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            bool isMin = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (isMin || (run.run_type == Run::RT_Iteration && !times.count(name))) {
                times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        std::printf("\nRatios of the fastest runs (ours / standard, aim <= 1.5):\n");
        const char* sizedPairs[][3] = {
            {"Vector<int> add vs std::vector push_back", "VectorAdd", "StdVectorPushBack"},
            {"Vector<std::string> add vs std::vector push_back", "VectorAddString",
             "StdVectorPushBackString"},
            {"Queue<int> burst vs std::deque", "QueueEnqueueDequeue", "StdDequePushPop"},
            {"Queue<int> grown while drained vs std::deque", "QueueGrowWhileDrained",
             "StdDequeGrowWhileDrained"},
        };
        printSizedRatios(sizedPairs, {"1000", "100000", "10000000"});
        const char* sortPairs[][3] = {
            {"Vector<int> sort() vs std::sort on std::vector", "VectorSort", "StdVectorSort"},
            {"std::sort over Vector<int> iterators vs std::vector", "VectorStdSortIterators",
             "StdVectorSort"},
        };
        printSizedRatios(sortPairs, {"1000", "100000", "1000000"});
        const char* pairs[][3] = {
            {"Vector indexed read vs std::vector at", "VectorIndexedRead", "StdVectorAt"},
            {"Map<int,int> insert+lookup vs std::map", "MapIntInsertLookup",
             "StdMapIntInsertLookup"},
            {"Map<std::string,int> insert+lookup vs std::map", "MapStringInsertLookup",
             "StdMapStringInsertLookup"},
            {"Set<int> add+contains vs std::set", "SetIntAddContains", "StdSetIntInsertCount"},
            {"Queue<int> steady 50 queued vs std::deque", "QueueSteady", "StdDequeSteady"},
        };
        for (const auto& pair : pairs)
            printRatio(pair[0], pair[1], pair[2]);
    }

    // The ratio of each pair (label, ours, standard) at each size.
    template <std::size_t N>
    void printSizedRatios(const char* (&pairs)[N][3],
                          std::initializer_list<const char*> sizes) const {
        for (const auto& pair : pairs) {
            for (const char* size : sizes) {
                std::string label = std::string(pair[0]) + ", " + size;
                printRatio(label, std::string(pair[1]) + "/" + size,
                           std::string(pair[2]) + "/" + size);
            }
        }
    }

    void printRatio(const std::string& label, const std::string& ours,
                    const std::string& theirs) const {
        auto oursTime = times.find(ours);
        auto theirsTime = times.find(theirs);
        if (oursTime == times.end() || theirsTime == times.end()) return;
        std::printf("  %-60s %5.2f\n", label.c_str(), oursTime->second / theirsTime->second);
    }

  private:
    std::map<std::string, double> times;
};

// ---- Map and Set: removal, walks and lookups, and set algebra, at three sizes ----

// A map of the n keys, made outside the timed part.
template <typename MapType, typename Key>
MapType filledMap(const std::vector<Key>& keys) {
    MapType m;
    for (const Key& key : keys)
        m[key] = 1;
    return m;
}

// Removes every key in an order unlike the insertion order; each run removes
// from a map it builds with the timer paused.
template <typename MapType, typename Key, typename Remove>
void removeAll(benchmark::State& state, const std::vector<Key>& keys, Remove remove) {
    std::vector<Key> order = keys;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (auto _ : state) {
        state.PauseTiming();
        MapType m = filledMap<MapType>(keys);
        state.ResumeTiming();
        for (const Key& key : order)
            remove(m, key);
        benchmark::DoNotOptimize(m.size());
        state.PauseTiming();
        m = MapType();  // the emptied map is not part of the time either
        state.ResumeTiming();
    }
}

void MapIntRemove(benchmark::State& state) {
    removeAll<Map<int, int>>(state, shuffledKeys(elementsOf(state)),
                             [](Map<int, int>& m, int key) { m.remove(key); });
}

void StdMapIntErase(benchmark::State& state) {
    removeAll<std::map<int, int>>(state, shuffledKeys(elementsOf(state)),
                                  [](std::map<int, int>& m, int key) { m.erase(key); });
}

void MapStringRemove(benchmark::State& state) {
    removeAll<Map<std::string, int>>(
        state, shuffledNames(elementsOf(state)),
        [](Map<std::string, int>& m, const std::string& key) { m.remove(key); });
}

void StdMapStringErase(benchmark::State& state) {
    removeAll<std::map<std::string, int>>(
        state, shuffledNames(elementsOf(state)),
        [](std::map<std::string, int>& m, const std::string& key) { m.erase(key); });
}

// The length a walk adds up for a key: the key itself, or a string's size.
long long weightOf(int key) {
    return key;
}

long long weightOf(const std::string& key) {
    return static_cast<long long>(key.size());
}

void MapIntWalk(benchmark::State& state) {
    Map<int, int> m = filledMap<Map<int, int>>(shuffledKeys(elementsOf(state)));
    for (auto _ : state) {
        long long sum = 0;
        for (int key : m)
            sum += weightOf(key);
        benchmark::DoNotOptimize(sum);
    }
}

void StdMapIntWalk(benchmark::State& state) {
    auto m = filledMap<std::map<int, int>>(shuffledKeys(elementsOf(state)));
    for (auto _ : state) {
        long long sum = 0;
        for (const auto& entry : m)
            sum += weightOf(entry.first);
        benchmark::DoNotOptimize(sum);
    }
}

void MapStringWalk(benchmark::State& state) {
    auto m = filledMap<Map<std::string, int>>(shuffledNames(elementsOf(state)));
    for (auto _ : state) {
        long long sum = 0;
        for (const std::string& key : m)
            sum += weightOf(key);
        benchmark::DoNotOptimize(sum);
    }
}

void StdMapStringWalk(benchmark::State& state) {
    auto m = filledMap<std::map<std::string, int>>(shuffledNames(elementsOf(state)));
    for (auto _ : state) {
        long long sum = 0;
        for (const auto& entry : m)
            sum += weightOf(entry.first);
        benchmark::DoNotOptimize(sum);
    }
}

// Looks up n keys, half of them absent, which read as 0.
template <typename MapType, typename Key, typename Get>
void getAll(benchmark::State& state, const std::vector<Key>& keys, std::vector<Key> probes,
            Get get) {
    const MapType m = filledMap<MapType>(keys);
    // In the insertion order, consecutive lookups would end at neighbouring
    // nodes of a map built in fresh memory and not of one built where another
    // map was freed, which favours whichever case runs first.
    std::shuffle(probes.begin(), probes.end(), std::mt19937(11));
    for (auto _ : state) {
        long long sum = 0;
        for (const Key& key : probes)
            sum += get(m, key);
        benchmark::DoNotOptimize(sum);
    }
}

template <typename Key>
int stdGet(const std::map<Key, int>& m, const Key& key) {
    auto found = m.find(key);
    return found != m.end() ? found->second : 0;
}

void MapIntGet(benchmark::State& state) {
    int n = elementsOf(state);
    getAll<Map<int, int>>(state, shuffledKeys(n), probeKeys(n),
                          [](const Map<int, int>& m, int key) { return m.get(key); });
}

void StdMapIntGet(benchmark::State& state) {
    int n = elementsOf(state);
    getAll<std::map<int, int>>(state, shuffledKeys(n), probeKeys(n), stdGet<int>);
}

void MapStringGet(benchmark::State& state) {
    int n = elementsOf(state);
    getAll<Map<std::string, int>>(
        state, shuffledNames(n), nameProbes(n),
        [](const Map<std::string, int>& m, const std::string& key) { return m.get(key); });
}

void StdMapStringGet(benchmark::State& state) {
    int n = elementsOf(state);
    getAll<std::map<std::string, int>>(state, shuffledNames(n), nameProbes(n), stdGet<std::string>);
}

// Two sets of n members each, a third of them shared: multiples of 2 and of 3.
template <typename SetType, typename Add>
std::pair<SetType, SetType> overlappingSets(int n, Add add) {
    std::pair<SetType, SetType> sets;
    for (int key : shuffledKeys(n)) {
        add(sets.first, key / 7 * 2);
        add(sets.second, key / 7 * 3);
    }
    return sets;
}

std::pair<Set<int>, Set<int>> overlappingNuvikSets(int n) {
    return overlappingSets<Set<int>>(n, [](Set<int>& s, int v) { s.add(v); });
}

std::pair<std::set<int>, std::set<int>> overlappingStdSets(int n) {
    return overlappingSets<std::set<int>>(n, [](std::set<int>& s, int v) { s.insert(v); });
}

void SetIntUnion(benchmark::State& state) {
    auto [a, b] = overlappingNuvikSets(elementsOf(state));
    for (auto _ : state) {
        Set<int> both = a + b;
        benchmark::DoNotOptimize(both.size());
    }
}

// The standard way to a std::set of the union: the merge, inserted at the end.
void StdSetIntUnion(benchmark::State& state) {
    auto [a, b] = overlappingStdSets(elementsOf(state));
    for (auto _ : state) {
        std::set<int> both;
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
        benchmark::DoNotOptimize(both.size());
    }
}

void SetIntIntersection(benchmark::State& state) {
    auto [a, b] = overlappingNuvikSets(elementsOf(state));
    for (auto _ : state) {
        Set<int> common = a * b;
        benchmark::DoNotOptimize(common.size());
    }
}

void StdSetIntIntersection(benchmark::State& state) {
    auto [a, b] = overlappingStdSets(elementsOf(state));
    for (auto _ : state) {
        std::set<int> common;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(),
                              std::inserter(common, common.end()));
        benchmark::DoNotOptimize(common.size());
    }
}

#define TREE_BENCHMARK(fn) BENCHMARK_UP_TO(fn, 1000000)

TREE_BENCHMARK(MapIntRemove);
TREE_BENCHMARK(StdMapIntErase);
TREE_BENCHMARK(MapStringRemove);
TREE_BENCHMARK(StdMapStringErase);
TREE_BENCHMARK(MapIntWalk);
TREE_BENCHMARK(StdMapIntWalk);
TREE_BENCHMARK(MapStringWalk);
TREE_BENCHMARK(StdMapStringWalk);
TREE_BENCHMARK(MapIntGet);
TREE_BENCHMARK(StdMapIntGet);
TREE_BENCHMARK(MapStringGet);
TREE_BENCHMARK(StdMapStringGet);
TREE_BENCHMARK(SetIntUnion);
TREE_BENCHMARK(StdSetIntUnion);
TREE_BENCHMARK(SetIntIntersection);
TREE_BENCHMARK(StdSetIntIntersection);

void printTreeRatios(const RatioReporter& reporter) {
    const char* pairs[][3] = {
        {"Map<int,int> remove vs std::map erase", "MapIntRemove", "StdMapIntErase"},
        {"Map<std::string,int> remove vs std::map erase", "MapStringRemove", "StdMapStringErase"},
        {"Map<int,int> walk vs std::map", "MapIntWalk", "StdMapIntWalk"},
        {"Map<std::string,int> walk vs std::map", "MapStringWalk", "StdMapStringWalk"},
        {"Map<int,int> get vs std::map find", "MapIntGet", "StdMapIntGet"},
        {"Map<std::string,int> get vs std::map find", "MapStringGet", "StdMapStringGet"},
        {"Set<int> + vs std::set_union into std::set", "SetIntUnion", "StdSetIntUnion"},
        {"Set<int> * vs std::set_intersection into std::set", "SetIntIntersection",
         "StdSetIntIntersection"},
    };
    reporter.printSizedRatios(pairs, {"1000", "100000", "1000000"});
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    printTreeRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
