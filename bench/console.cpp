// console benchmark: bytes per second through the console view against the
// same bytes through a pipe read and thrown away, 20 MB of lines among them;
// the GUI thread's longest stall under a 20 MB flood and under one endless
// line; a long line pasted and printed against the same bytes in short
// lines; the program's time per error line written through the error
// stream's hook against the same lines written plainly into a pipe.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "consolehandoff.h"
#include "consolepriv.h"
#include "consoletextview-qt.h"

using namespace nuvik;

namespace {

constexpr int kLineBytes = 100;

// Lines of 99 characters and a line end, written in 8 KiB pieces as a
// line-buffered program writing quickly would.
void writeLines(int fd, int lines) {
    const std::string line = std::string(kLineBytes - 1, 'o') + "\n";
    std::string chunk;
    for (int i = 0; i < lines; ++i) {
        chunk += line;
        if (chunk.size() >= 8192 || i + 1 == lines) {
            for (std::size_t done = 0; done < chunk.size();) {
                ssize_t n = ::write(fd, chunk.data() + done, chunk.size() - done);
                if (n <= 0) std::abort();
                done += static_cast<std::size_t>(n);
            }
            chunk.clear();
        }
    }
}

struct ConsoleRun {
    double seconds;
    double longestStallMs;
};

// One line without an end, written in 1000-byte pieces like progress output.
void writeEndlessLine(int fd, int bytes) {
    const std::string piece(1000, 'o');
    for (int done = 0; done < bytes; done += 1000) {
        if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) {
            std::abort();
        }
    }
}

void writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
}

// Every run ends with this line on the output pipe: the view keeps only its
// last lines, so the end of a run is seen, not counted.
const QString kEndOfRun = QStringLiteral("end of run");

bool showsEndOfRun(const ConsoleTextView& view) {
    return view.document()->lastBlock().previous().text() == kEndOfRun;
}

// A fresh console window, shown, over three pipes whose program ends are
// `in[0]`, `out[1]` and `err[1]`; gone with its pipes at the end of the scope.
struct BenchConsole {
    BenchConsole() {
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0 || pipe(records) != 0) std::abort();
        view = ConsoleTextView::createConsoleInWindow(nullptr);
        view->setInput(in[1], out[0], err[0], records[0]);
        view->window()->show();
        QCoreApplication::processEvents();
    }
    ~BenchConsole() {
        view->stopWatchingPipes();
        delete view->window();
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], records[0], records[1]})
            close(fd);
    }
    BenchConsole(const BenchConsole&) = delete;
    BenchConsole& operator=(const BenchConsole&) = delete;

    int in[2], out[2], err[2], records[2];
    ConsoleTextView* view;
};

// Runs writer with a fresh console view; returns when all it wrote is shown.
ConsoleRun runThroughConsole(const std::function<void(const BenchConsole&)>& writer) {
    BenchConsole console;

    // A timer due every 10 ms: how late it fires is how long the GUI stalled.
    double longestStallMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6 - 10);
        sinceTick.restart();
    });

    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start(10);
    std::thread writing([&] {
        writer(console);
        writeAll(console.out[1], "\n" + kEndOfRun.toStdString() + "\n");
    });
    QEventLoop loop;
    while (!showsEndOfRun(*console.view))
        loop.processEvents();
    const double seconds = clock.nsecsElapsed() / 1e9;
    writing.join();
    ticker.stop();
    return {seconds, longestStallMs};
}

double runThroughPipe(int lines) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    const long expected = static_cast<long>(lines) * kLineBytes;
    auto start = std::chrono::steady_clock::now();
    std::thread reader([&] {
        char buffer[64 * 1024];
        long total = 0;
        while (total < expected) {
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) std::abort();
            total += n;
        }
    });
    writeLines(fds[1], lines);
    reader.join();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    close(fds[0]);
    close(fds[1]);
    return elapsed.count();
}

double consoleSeconds = 0;
std::map<int, double> pipeSeconds;  // by the number of lines
double floodStallMs = 0;
std::vector<double> floodSeconds;

// 20 MB in 100-byte lines.
constexpr int kFloodLines = 200000;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ConsoleThroughput(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        ConsoleRun run = runThroughConsole(
            [lines](const BenchConsole& console) { writeLines(console.out[1], lines); });
        state.SetIterationTime(run.seconds);
        total += run.seconds;
    }
    consoleSeconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * lines * kLineBytes);
}

void BM_PipeBaseline(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        double seconds = runThroughPipe(lines);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    pipeSeconds[lines] = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * lines * kLineBytes);
}

// The load case: 20 MB in 200000 lines; the figures are the time until the
// last is shown and the longest GUI stall.
void BM_ConsoleFlood20MB(benchmark::State& state) {
    for (auto _ : state) {
        ConsoleRun run = runThroughConsole(
            [](const BenchConsole& console) { writeLines(console.out[1], kFloodLines); });
        state.SetIterationTime(run.seconds);
        floodSeconds.push_back(run.seconds);
        floodStallMs = std::max(floodStallMs, run.longestStallMs);
    }
    state.counters["longest_stall_ms"] = floodStallMs;
    state.SetBytesProcessed(state.iterations() * kFloodLines * kLineBytes);
}

// One megabyte in a single line: appending must not slow down as it grows.
double endlessStallMs = 0;
void BM_ConsoleEndlessLine(benchmark::State& state) {
    constexpr int kBytes = 1000000;
    for (auto _ : state) {
        ConsoleRun run = runThroughConsole(
            [](const BenchConsole& console) { writeEndlessLine(console.out[1], kBytes); });
        state.SetIterationTime(run.seconds);
        endlessStallMs = std::max(endlessStallMs, run.longestStallMs);
    }
    state.counters["longest_stall_ms"] = endlessStallMs;
    state.SetBytesProcessed(state.iterations() * kBytes);
}

// Ten megabytes printed as one line without an end, and as 100-byte lines,
// the baseline; each case keeps its slowest run.
constexpr int kPrintedBytes = 10000000;
ConsoleRun printRuns[2];  // indexed by "one line"

void BM_PrintTenMegabytes(benchmark::State& state) {
    const bool oneLine = state.range(0) != 0;
    ConsoleRun& slowest = printRuns[oneLine];
    for (auto _ : state) {
        ConsoleRun run = runThroughConsole([oneLine](const BenchConsole& console) {
            oneLine ? writeEndlessLine(console.out[1], kPrintedBytes)
                    : writeLines(console.out[1], kPrintedBytes / kLineBytes);
        });
        state.SetIterationTime(run.seconds);
        slowest.seconds = std::max(slowest.seconds, run.seconds);
        slowest.longestStallMs = std::max(slowest.longestStallMs, run.longestStallMs);
    }
    state.counters["longest_stall_ms"] = slowest.longestStallMs;
    state.SetBytesProcessed(state.iterations() * kPrintedBytes);
}

// Error lines as std::cerr << "err " << i << std::endl writes them into an
// unbuffered stream: three writes each, every one ordered against the output.
constexpr int kErrorLines = 1000;
void writeErrorLines(FILE* stream) {
    for (int i = 0; i < kErrorLines; ++i) {
        std::fputs("err ", stream);
        std::fputs(std::to_string(i).c_str(), stream);
        std::fputs("\n", stream);
    }
}

// The writing thread's own time per line, the program's cost of an error line.
std::vector<double> hookedErrorLineSeconds, plainErrorLineSeconds;
double errorLinesShownSeconds = 0;

double timeErrorLinesInto(FILE* stream) {
    if (stream == nullptr) std::abort();
    std::setvbuf(stream, nullptr, _IONBF, 0);
    const auto start = std::chrono::steady_clock::now();
    writeErrorLines(stream);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::fclose(stream);
    return elapsed.count() / kErrorLines;
}

// Through the hook into a console that shows them among the output.
void BM_ErrorLinesHooked(benchmark::State& state) {
    for (auto _ : state) {
        double perLine = 0;
        ConsoleRun run = runThroughConsole([&perLine](const BenchConsole& console) {
            writeAll(console.out[1], "before the errors\n");
            perLine =
                timeErrorLinesInto(openHookedErrorOutput(dup(console.records[1]), console.out[1]));
        });
        state.SetIterationTime(perLine * kErrorLines);
        hookedErrorLineSeconds.push_back(perLine);
        errorLinesShownSeconds = std::max(errorLinesShownSeconds, run.seconds);
    }
    state.counters["us_per_line"] = median(hookedErrorLineSeconds) * 1e6;
}

// The baseline: the same lines written plainly into a pipe another thread
// drains, as with no console.
void BM_ErrorLinesPlain(benchmark::State& state) {
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        std::thread reader([&] {
            char buffer[4096];
            while (::read(fds[0], buffer, sizeof buffer) > 0) {
            }
        });
        const double perLine = timeErrorLinesInto(fdopen(fds[1], "w"));
        reader.join();
        close(fds[0]);
        state.SetIterationTime(perLine * kErrorLines);
        plainErrorLineSeconds.push_back(perLine);
    }
    state.counters["us_per_line"] = median(plainErrorLineSeconds) * 1e6;
}

// A paste of `text` into a console whose program waits in a read, then
// Return: how long until the paste is shown, and until every byte is sent.
struct PasteRun {
    double shownSeconds;
    double sentSeconds;
};

PasteRun pasteThroughConsole(const QString& text) {
    BenchConsole console;
    ConsoleTextView* view = console.view;
    QApplication::clipboard()->setText(text);
    nuvik::ReadWaiting reading;

    const std::size_t expected = static_cast<std::size_t>(text.toUtf8().size()) + 1;
    std::atomic<bool> received{false};
    std::thread program([&] {
        char buffer[64 * 1024];
        std::size_t total = 0;
        while (total < expected) {
            ssize_t n = ::read(console.in[0], buffer, sizeof buffer);
            if (n <= 0) std::abort();
            total += static_cast<std::size_t>(n);
        }
        received = true;
    });

    QElapsedTimer clock;
    clock.start();
    view->pasteFromClipboard();
    view->repaint();  // lays out and paints what the window shows
    const double shown = clock.nsecsElapsed() / 1e9;
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(view, &returnKey);
    view->repaint();
    QEventLoop loop;
    while (!received)
        loop.processEvents();
    const double sent = clock.nsecsElapsed() / 1e9;
    program.join();
    return {shown, sent};
}

// The same bytes as one line or as lines of kLineBytes.
QString pastedText(int bytes, bool oneLine) {
    QString text(bytes, u'p');
    if (!oneLine) {
        for (int at = kLineBytes - 1; at < bytes; at += kLineBytes)
            text[at] = u'\n';
    }
    return text;
}

// 1 MB pasted as one line and as 100-byte lines, and 4 MB as one line; each
// case keeps its slowest run.
constexpr int kPaste = 1000000, kLargePaste = 4000000;
PasteRun pasteRuns[2][2];  // indexed by "large", "one line"

void BM_Paste(benchmark::State& state) {
    const int bytes = static_cast<int>(state.range(0));
    const bool oneLine = state.range(1) != 0;
    const QString text = pastedText(bytes, oneLine);
    PasteRun& slowest = pasteRuns[bytes == kLargePaste][oneLine];
    for (auto _ : state) {
        PasteRun run = pasteThroughConsole(text);
        state.SetIterationTime(run.sentSeconds);
        slowest.shownSeconds = std::max(slowest.shownSeconds, run.shownSeconds);
        slowest.sentSeconds = std::max(slowest.sentSeconds, run.sentSeconds);
    }
    state.counters["shown_ms"] = slowest.shownSeconds * 1000;
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_Paste)
    ->ArgNames({"bytes", "one_line"})
    ->Args({kPaste, 0})
    ->Args({kPaste, 1})
    ->Args({kLargePaste, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PipeBaseline)
    ->Arg(20000)
    ->Arg(kFloodLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleThroughput)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleFlood20MB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleEndlessLine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintTenMegabytes)
    ->ArgName("one_line")
    ->DenseRange(0, 1)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrorLinesPlain)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrorLinesHooked)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// Time per byte of a long line against the same bytes in short lines, and
// the times against the bound: 2 s for a 1 MB paste and a 10 MB line.
void printLongLineFigures() {
    const PasteRun& line = pasteRuns[0][1];
    const PasteRun& lines = pasteRuns[0][0];
    if (line.sentSeconds > 0 && lines.sentSeconds > 0) {
        std::printf(
            "paste of 1 MB, one line / 100-byte lines: %.2fx the time per byte (one line shown "
            "in %.3f s, sent in %.3f s; bound 2 s)\n",
            line.sentSeconds / lines.sentSeconds, line.shownSeconds, line.sentSeconds);
    }
    const PasteRun& large = pasteRuns[1][1];
    if (line.sentSeconds > 0 && large.sentSeconds > 0) {
        std::printf(
            "paste of one line, 4 MB / 1 MB: %.2fx the time per byte (1 when the cost grows "
            "as the length, 4 when as its square)\n",
            large.sentSeconds / kLargePaste / (line.sentSeconds / kPaste));
    }
    const ConsoleRun& printedLine = printRuns[1];
    const ConsoleRun& printedLines = printRuns[0];
    if (printedLine.seconds > 0 && printedLines.seconds > 0) {
        std::printf(
            "print of 10 MB, one line / 100-byte lines: %.2fx the time per byte (one line shown "
            "in %.2f s, longest GUI-thread stall %.1f ms against %.1f ms; bound 2 s)\n",
            printedLine.seconds / printedLines.seconds, printedLine.seconds,
            printedLine.longestStallMs, printedLines.longestStallMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on raise() would drown the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (consoleSeconds > 0 && pipeSeconds[20000] > 0) {
        std::printf("console throughput / pipe throughput: %.3f (pipe %.1fx faster)\n",
                    pipeSeconds[20000] / consoleSeconds, consoleSeconds / pipeSeconds[20000]);
    }
    if (!floodSeconds.empty()) {
        const double shown = median(floodSeconds);
        std::printf(
            "20 MB of lines shown in the console: %.3f s, median of %zu (aim: at most 0.9 s); "
            "through a bare pipe %.3f s (%.1fx); longest GUI-thread stall %.1f ms (target: "
            "under 200 ms)\n",
            shown, floodSeconds.size(), pipeSeconds[kFloodLines],
            pipeSeconds[kFloodLines] > 0 ? shown / pipeSeconds[kFloodLines] : 0.0, floodStallMs);
    }
    if (endlessStallMs > 0) {
        std::printf("1 MB in one line: longest GUI-thread stall %.1f ms (target: under 200 ms)\n",
                    endlessStallMs);
    }
    printLongLineFigures();
    if (!hookedErrorLineSeconds.empty() && !plainErrorLineSeconds.empty()) {
        const double hooked = median(hookedErrorLineSeconds);
        const double plain = median(plainErrorLineSeconds);
        std::printf(
            "program time per error line (3 writes), median of %zu runs of %d: %.2f us through "
            "the console's hook (aim: at most 100 us), %.2f us written plainly into a pipe "
            "(%.1fx); every line shown within %.0f ms\n",
            hookedErrorLineSeconds.size(), kErrorLines, hooked * 1e6, plain * 1e6, hooked / plain,
            errorLinesShownSeconds * 1000);
    }
    benchmark::Shutdown();
    return 0;
}
