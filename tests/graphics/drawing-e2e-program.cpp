// drawing-e2e-program: replays the drawing sequences that once left pixels off
// the screen, then seeded random ones, in a real window, for
// tests/e2e/graphics-every-pixel.sh. After each flush it writes what the window
// should show to FOLDER/expected.png and the calls since the last flush to
// FOLDER/steps.txt, answers "flushed N", and waits for a line before going on;
// at the end it answers "done" and ends at the next line.
//   drawing-e2e-program FOLDER STEPS SEED...
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "drawing-sequence.h"
#include "gwindow-qt.h"
#include "gwindow.h"

namespace {

using drawingsequence::Step;

std::string folder;
int flushes = 0;

void waitForFlush(int count) {
    while (nuvik::flushCount() < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Hands one flush to the checking script and waits until it has looked.
void reportFlush(const std::vector<Step>& steps, size_t from, size_t to, bool painterOn) {
    drawingsequence::expectedWindow(nuvik::bufferSnapshot(), painterOn)
        .save(QString::fromStdString(folder + "/expected.png"), "PNG");
    std::ofstream(folder + "/steps.txt") << drawingsequence::describe(steps, from, to);
    std::cout << "flushed " << ++flushes << std::endl;
    std::string line;
    if (!std::getline(std::cin, line)) std::_Exit(1);
}

void replay(GWindow& window, const std::vector<Step>& steps) {
    bool painterOn = false;
    size_t sinceFlush = 0;
    for (size_t i = 0; i < steps.size(); i++) {
        int before = nuvik::flushCount();
        steps[i].run(window);
        if (steps[i].kind == Step::PainterOn) painterOn = true;
        if (steps[i].kind == Step::PainterOff) painterOn = false;
        if (steps[i].kind != Step::Flush) continue;
        waitForFlush(before + 1);
        reportFlush(steps, sinceFlush, i + 1, painterOn);
        sinceFlush = i + 1;
    }
}

void runProgram(int stepsPerSeed, std::vector<unsigned> seeds) {
    drawingsequence::writeImageFiles();
    GWindow window(drawingsequence::kWidth, drawingsequence::kHeight);
    window.setWindowTitle("Nuvik Every Pixel E2E");
    for (const std::vector<Step>& steps : drawingsequence::fixedCases())
        replay(window, steps);
    for (unsigned seed : seeds)
        replay(window, drawingsequence::randomSequence(seed, stepsPerSeed));
    std::cout << "done" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    exitGraphics();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER STEPS SEED...\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    int stepsPerSeed = std::atoi(argv[2]);
    std::vector<unsigned> seeds;
    for (int i = 3; i < argc; i++)
        seeds.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    QApplication app(argc, argv);
    std::thread program(runProgram, stepsPerSeed, seeds);
    program.detach();  // exitGraphics ends the process
    app.exec();
    std::_Exit(0);
}
