// bench-frames: frames on a real X screen, a Nuvik program against a bare Qt 6
// program doing the same work, both built here and run under a private Xvfb:
// the first frame from exec to its pixel, small updates and full frames per second.
//
// Usage: bench-frames [runs [first|small|full [busy-threads]]]; needs Xvfb. Prints
// medians and the ratios; with busy threads, under that load, which both programs share.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>  // reads the screen's pixels back

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "childprocess.h"
#include "frames/frames-scenes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// One way to run a scene: which program, and with what in the environment.
struct Contender {
    const char* name;
    bool nuvik;
    bool noConsole;
    bool waitForPaint;  // each frame waits for its paint, not only for its flush
};

const Contender kQt{"Qt 6 QWidget", false, false, true};
const Contender kNuvikConsole{"Nuvik, console", true, false, false};
const Contender kNuvikNoConsole{"Nuvik, NOCONSOLE", true, true, false};
const Contender kNuvikStrict{"console, no overlap", true, false, true};

fs::path programFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// Qt wants a private runtime folder; one per benchmark run.
fs::path runtimeFolder() {
    static fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("bench-frames-" + std::to_string(getpid()));
        fs::create_directories(made);
        fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace);
        return made;
    }();
    return folder;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A private X server, stopped when the benchmark ends.
class XServer {
  public:
    XServer() {
        std::mt19937 random(static_cast<unsigned>(getpid()));
        for (int attempt = 0; attempt < 20 && connection == nullptr; attempt++)
            start(":" + std::to_string(200 + random() % 30000));
        if (connection == nullptr) {
            std::fprintf(stderr, "bench-frames: Xvfb did not start\n");
            std::exit(1);
        }
    }
    ~XServer() {
        if (connection != nullptr) xcb_disconnect(connection);
        if (pid > 0) {
            childprocess::signalChild(pid, SIGTERM);
            childprocess::waitForChild(pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& name() const { return display; }

    // The colour 0xRRGGBB of the screen pixel (x, y).
    int pixel(int x, int y) {
        xcb_get_image_cookie_t cookie =
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), 1, 1, ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
        if (reply == nullptr) return -1;
        const uint8_t* data = xcb_get_image_data(reply);
        int rgb = data[2] << 16 | data[1] << 8 | data[0];  // 32 bits per pixel, BGRX
        std::free(reply);
        return rgb;
    }

  private:
    void start(const std::string& candidate) {
        if (fs::exists("/tmp/.X" + candidate.substr(1) + "-lock")) return;
        // -noreset: a server that resets as its last client leaves refuses
        // the next connection while it does.
        std::vector<std::string> args{"Xvfb",         candidate,   "-screen", "0",
                                      "1280x1024x24", "-nolisten", "tcp",     "-noreset"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            pid = 0;
            return;
        }
        for (int i = 0; i < 200; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            if (childprocess::waitForChild(pid, nullptr, WNOHANG) == pid)
                break;  // the number was taken
            xcb_connection_t* made = xcb_connect(candidate.c_str(), nullptr);
            if (xcb_connection_has_error(made) == 0) {
                connection = made;
                root = xcb_setup_roots_iterator(xcb_get_setup(made)).data->root;
                display = candidate;
                return;
            }
            xcb_disconnect(made);
        }
        childprocess::signalChild(pid, SIGTERM);
        childprocess::waitForChild(pid, nullptr, 0);
        pid = 0;
    }

    pid_t pid = 0;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::string display;
};

// Starts the contender's program on `scene`, its result going to `result`.
pid_t launch(const XServer& server, const Contender& who, const std::string& scene,
             const fs::path& result) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; e++) {
        std::string entry = *e;
        for (const char* dropped :
             {"DISPLAY=", "QT_QPA_PLATFORM=", "NOCONSOLE=", "FRAMES_", "XDG_RUNTIME_DIR="}) {
            if (entry.rfind(dropped, 0) == 0) entry.clear();
        }
        if (!entry.empty()) env.push_back(entry);
    }
    env.push_back("DISPLAY=" + server.name());
    env.push_back("XDG_RUNTIME_DIR=" + runtimeFolder().string());
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("FRAMES_SCENE=" + scene);
    env.push_back("FRAMES_RESULT=" + result.string());
    if (who.noConsole) env.push_back("NOCONSOLE=1");
    if (who.waitForPaint) env.push_back("FRAMES_WAIT=paint");
    std::string program =
        (programFolder() / (who.nuvik ? "bench-frames-nuvik" : "bench-frames-qt"));
    std::vector<std::string> args{program, scene, result.string()};
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "bench-frames: cannot start %s\n", program.c_str());
        std::exit(1);
    }
    return pid;
}

// Waits up to `seconds` for the child to end, then ends it.
void finish(pid_t pid, double seconds) {
    auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        if (childprocess::waitForChild(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    childprocess::signalChild(pid, SIGKILL);
    childprocess::waitForChild(pid, nullptr, 0);
}

constexpr int kProbeX = frames::kWindowLeft + frames::kFirstLeft + frames::kFirstSide / 2;
constexpr int kProbeY = frames::kWindowTop + frames::kFirstTop + frames::kFirstSide / 2;

// Milliseconds from before exec to the first frame's rectangle on the screen.
double firstFrameMilliseconds(XServer& server, const Contender& who) {
    auto start = Clock::now();
    pid_t pid = launch(server, who, "first", "/dev/null");
    double seconds = -1;
    while (secondsSince(start) < 20) {
        if (server.pixel(kProbeX, kProbeY) == frames::kFirstRgb) {
            seconds = secondsSince(start);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    childprocess::signalChild(pid, SIGKILL);
    childprocess::waitForChild(pid, nullptr, 0);
    // The next run must not see this one's rectangle.
    auto gone = Clock::now();
    while (server.pixel(kProbeX, kProbeY) == frames::kFirstRgb && secondsSince(gone) < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return seconds * 1e3;
}

// Frames per second of one run of `scene`, as the program itself measured it.
double framesPerSecond(XServer& server, const Contender& who, const std::string& scene) {
    fs::path result = runtimeFolder() / (scene + "-frames.txt");
    fs::remove(result);
    pid_t pid = launch(server, who, scene, result);
    finish(pid, 120);
    std::ifstream in(result);
    double frameCount = 0;
    double seconds = 0;
    in >> frameCount >> seconds;
    fs::remove(result);
    return seconds > 0 ? frameCount / seconds : 0;
}

// Medians of both, and the lowest, median and highest of the ratios of runs
// made one after the other, which a machine's changing load disturbs less.
void printRatio(const char* what, const std::vector<double>& nuvik, const std::vector<double>& qt,
                const char* unit, const char* aim) {
    std::vector<double> paired;
    for (size_t i = 0; i < nuvik.size() && i < qt.size(); i++)
        paired.push_back(nuvik[i] / qt[i]);
    auto [lowest, highest] = std::minmax_element(paired.begin(), paired.end());
    std::printf("  %-19s %9.1f %s / %9.1f %s, run by run %5.2f/%5.2f/%5.2f   (aim: %s)\n", what,
                median(nuvik), unit, median(qt), unit, paired.empty() ? 0 : *lowest, median(paired),
                paired.empty() ? 0 : *highest, aim);
}

void firstFrames(XServer& server, int runs) {
    std::vector<double> qt, console, noConsole;
    for (int i = 0; i < runs; i++) {
        qt.push_back(firstFrameMilliseconds(server, kQt));
        console.push_back(firstFrameMilliseconds(server, kNuvikConsole));
        noConsole.push_back(firstFrameMilliseconds(server, kNuvikNoConsole));
    }
    std::printf("first frame, exec to the rectangle on the screen, median of %d runs\n", runs);
    printRatio(kNuvikConsole.name, console, qt, "ms", "at most 1.2");
    printRatio(kNuvikNoConsole.name, noConsole, qt, "ms", "at most 1.2");
}

void scene(XServer& server, int runs, const std::string& name, const char* title, const char* aim) {
    std::vector<double> qt, console, noConsole, strict;
    for (int i = 0; i < runs; i++) {
        qt.push_back(framesPerSecond(server, kQt, name));
        console.push_back(framesPerSecond(server, kNuvikConsole, name));
        noConsole.push_back(framesPerSecond(server, kNuvikNoConsole, name));
        strict.push_back(framesPerSecond(server, kNuvikStrict, name));
    }
    std::printf("%s, frames per second, median of %d runs\n", title, runs);
    printRatio(kNuvikConsole.name, console, qt, "f/s", aim);
    printRatio(kNuvikNoConsole.name, noConsole, qt, "f/s", aim);
    // The program waiting for each paint before drawing the next frame.
    printRatio(kNuvikStrict.name, strict, qt, "f/s", "for comparison");
}

// Threads that keep processors busy while the runs go on, each giving way for
// a moment now and then as a compiler's jobs do; all stop when it goes, or
// after ten minutes.
class LoadGenerator {
  public:
    explicit LoadGenerator(int threads) {
        for (int i = 0; i < threads; i++)
            workers.emplace_back([this] { spin(); });
    }
    ~LoadGenerator() {
        stop = true;
        for (std::thread& worker : workers)
            worker.join();
    }
    LoadGenerator(const LoadGenerator&) = delete;
    LoadGenerator& operator=(const LoadGenerator&) = delete;

  private:
    void spin() {
        auto start = Clock::now();
        volatile unsigned sum = 0;
        while (!stop && secondsSince(start) < 600) {
            for (unsigned i = 0; i < 2000000; i++)
                sum = sum + i;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    XServer server;
    std::printf("Nuvik against a bare Qt 6 program on %s (Xvfb), each contender in turn\n\n",
                server.name().c_str());
    std::string only = argc > 2 ? argv[2] : "";
    const int busy = argc > 3 ? std::max(0, std::atoi(argv[3])) : 0;
    if (busy > 0) std::printf("under a load of %d busy threads\n\n", busy);
    LoadGenerator load(busy);
    if (only.empty() || only == "first") firstFrames(server, runs);
    if (only.empty() || only == "small")
        scene(server, runs, "small", "one 20x20 square moved, 10000 frames",
              busy > 0 ? "at least 1.0 under load" : "at least 0.8");
    if (only.empty() || only == "full")
        scene(server, runs, "full", "1000 filled circles and a text line, 300 frames",
              "at least 0.9");
    fs::remove_all(runtimeFolder());
    return 0;
}
