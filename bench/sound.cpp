// bench-sound: processor time spent while a sound plays, for playNamedSound
// (which blocks on the bus) against a busy wait that polls the bus; and the
// time startNamedSound takes, against the blocking call for the same sound:
// repeated, the first of a file, and eight at once.
#include "sound.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// At this rate 0.2 s of sound is 3200 frames, or 6400 bytes of 16-bit samples.
constexpr int kRate = 16000;
constexpr double kSoundSeconds = 0.2;
// The fakesink discards the samples, but sync=true makes it wait for each buffer's time on the
// clock. A sound therefore takes its real length without an audio device; without the sync it
// would end as soon as it was decoded and the shares would mean nothing.
constexpr const char* kRealTimeSink = "fakesink sync=true";

std::map<std::string, double> cpuShare;       // processor seconds per second of wall time
std::map<std::string, double> medianSeconds;  // wall time of one call
std::map<std::string, double> worstSeconds;

// Counts the processor time of all threads in the process, so work on GStreamer's own threads is
// included and a share can exceed 1.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The monotonic clock is not moved by changes to the system time; only differences between two
// readings mean anything.
double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Writes the low byte first: 16000 is 0x3E80, so four bytes come out as 80 3E 00 00. `bytes` may
// be at most 4, the width of `value`.
void putLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A working directory holding Sounds/tone.wav, a mono 16-bit sine.
std::filesystem::path makeSoundFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvik-bench-XXXXXX").string();
    // mkdtemp replaces the X characters inside `pattern` itself, so the path is taken from it only
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::path root = pattern;
    std::filesystem::create_directory(root / "Sounds");
    const auto frames = static_cast<uint32_t>(kSoundSeconds * kRate);
    std::ofstream out(root / "Sounds" / "tone.wav", std::ios::binary);
    out << "RIFF";
    // The RIFF size counts what follows this field: 36 header bytes plus 6400 of samples gives
    // 6436.
    putLE(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2);
    putLE(out, 1, 2);
    putLE(out, kRate, 4);
    putLE(out, kRate * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    out << "data";
    putLE(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; i++) {
        // The cast keeps the two's complement bits of negative samples: -8000 becomes 57536 and is
        // written as C0 E0.
        putLE(out, static_cast<uint16_t>(std::lround(8000 * std::sin(i * 0.17))), 2);
    }
    return root;
}

// Runs `playOnce` for every iteration and notes the processor share.
template <typename Play>
void measure(benchmark::State& state, const char* name, Play playOnce) {
    // Times are summed over the iterations and divided once at the end, so 0.05 s of processor
    // time in 1 s of playing gives 0.05. `playOnce` must return only when the sound is over, or
    // the share would cover just its start.
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        double cpuStart = processCpuSeconds();
        double wallStart = wallSeconds();
        playOnce();
        cpu += processCpuSeconds() - cpuStart;
        wall += wallSeconds() - wallStart;
    }
    cpuShare[name] = cpu / wall;
    state.counters["cpu_share"] = cpu / wall;
}

void BM_PlayNamedSound(benchmark::State& state) {
    measure(state, "playNamedSound", [] { playNamedSound("tone.wav"); });
}
// The iteration count is fixed because each one lasts as long as the sound. Real time is reported
// since a blocked thread uses hardly any processor time.
BENCHMARK(BM_PlayNamedSound)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: the same playback, its end awaited by polling the bus without
// pause, as a loop that gives the player time until it is done would.
void playWithBusyWait() {
    GstElement* playbin = gst_element_factory_make("playbin3", nullptr);
    // The URI needs an absolute path, built from the working directory that main has set.
    std::string uri = "file://" + (std::filesystem::current_path() / "Sounds/tone.wav").string();
    g_object_set(playbin, "uri", uri.c_str(), "flags", 1 << 1, "audio-sink",
                 gst_parse_bin_from_description(kRealTimeSink, TRUE, nullptr), nullptr);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    // Errors are awaited too, since a failed playback may never reach its end and the loop would
    // spin forever.
    auto done = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
    GstMessage* message = nullptr;
    // gst_bus_pop_filtered returns null at once when no wanted message is queued, which keeps this
    // thread running throughout the sound.
    while ((message = gst_bus_pop_filtered(bus, done)) == nullptr) {
    }
    gst_message_unref(message);
    // An element must be back in the NULL state before its last reference is dropped.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(playbin);
}

void BM_BusyWaitBaseline(benchmark::State& state) {
    measure(state, "busy wait", playWithBusyWait);
}
BENCHMARK(BM_BusyWaitBaseline)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The median wall time of `call`, run once per iteration; `after` runs
// untimed after each.
template <typename Call, typename After>
void timeCalls(benchmark::State& state, const char* name, Call call, After after) {
    std::vector<double> seconds;
    for (auto _ : state) {
        double start = wallSeconds();
        call();
        double elapsed = wallSeconds() - start;
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
        state.PauseTiming();
        after();
        state.ResumeTiming();
    }
    std::sort(seconds.begin(), seconds.end());
    medianSeconds[name] = seconds[seconds.size() / 2];
    worstSeconds[name] = seconds.back();
}

// A pause between a game's effects: the library may get ready for the next.
void pauseBetweenEffects() {
    stopNamedSounds();
    usleep(20000);
}

void BM_StartNamedSound(benchmark::State& state) {
    timeCalls(
        state, "startNamedSound", [] { startNamedSound("tone.wav"); }, pauseBetweenEffects);
}
BENCHMARK(BM_StartNamedSound)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start of each of a run of files never played before.
void BM_FirstStartNamedSound(benchmark::State& state) {
    int fresh = 0;
    std::string name;
    auto copy = [&] {
        name = "fresh" + std::to_string(fresh++) + ".wav";
        std::filesystem::copy_file("Sounds/tone.wav", "Sounds/" + name);
    };
    copy();
    timeCalls(
        state, "first startNamedSound", [&] { startNamedSound(name); },
        [&] {
            pauseBetweenEffects();
            copy();
        });
}
BENCHMARK(BM_FirstStartNamedSound)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Eight starts of the same sound at once, as at a game's burst of bounces.
void BM_EightOverlappingStarts(benchmark::State& state) {
    timeCalls(
        state, "eight overlapping starts",
        [] {
            for (int i = 0; i < 8; i++)
                startNamedSound("tone.wav");
        },
        [] {
            usleep(100000);
            pauseBetweenEffects();
        });
}
BENCHMARK(BM_EightOverlappingStarts)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlayNamedSoundWhole(benchmark::State& state) {
    timeCalls(
        state, "playNamedSound", [] { playNamedSound("tone.wav"); }, [] {});
}
BENCHMARK(BM_PlayNamedSoundWhole)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path root = makeSoundFolder();
    std::filesystem::current_path(root);
    setenv("NUVIK_AUDIO_SINK", kRealTimeSink, 1);
    gst_init(nullptr, nullptr);
    playNamedSound("tone.wav");  // start GStreamer and load its plugins before measuring

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (cpuShare.count("playNamedSound") != 0 && cpuShare.count("busy wait") != 0) {
        std::printf(
            "processor share while a %.1f s sound plays: playNamedSound %.3f, "
            "busy wait %.3f; ratio %.3f\n",
            kSoundSeconds, cpuShare["playNamedSound"], cpuShare["busy wait"],
            cpuShare["playNamedSound"] / cpuShare["busy wait"]);
    }
    if (medianSeconds.count("startNamedSound") != 0 && medianSeconds.count("playNamedSound") != 0) {
        std::printf(
            "startNamedSound returns after %.2f ms (median), playNamedSound of the same %.1f s "
            "sound after %.1f ms; ratio %.4f\n",
            medianSeconds["startNamedSound"] * 1000, kSoundSeconds,
            medianSeconds["playNamedSound"] * 1000,
            medianSeconds["startNamedSound"] / medianSeconds["playNamedSound"]);
    }
    for (const char* name :
         {"startNamedSound", "first startNamedSound", "eight overlapping starts"}) {
        if (medianSeconds.count(name) == 0) continue;
        std::printf("%s: median %.3f ms, worst %.3f ms; median / a 60 Hz frame %.3f\n", name,
                    medianSeconds[name] * 1000, worstSeconds[name] * 1000,
                    medianSeconds[name] * 60);
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(root);
    return 0;
}
