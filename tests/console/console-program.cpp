// console-program: a program for the console's end-to-end tests;
// NUVIK_TEST_MAIN chooses what its Main does, NUVIK_TEST_OUT names a file for
// what it read, NUVIK_TEST_SIZE the graphics window's size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "gwindow.h"

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Lines up to one that reads "end"; all of them go to the file, byte for byte.
void readPastedLines() {
    std::cout << "Paste lines, then end:" << std::endl;
    std::ofstream file(setting("NUVIK_TEST_OUT"), std::ios::binary);
    long lines = 0, bytes = 0;
    for (std::string line; std::getline(std::cin, line) && line != "end";) {
        file << line << '\n';
        ++lines;
        bytes += static_cast<long>(line.size()) + 1;
    }
    file.close();
    std::cout << "read " << lines << " lines, " << bytes << " bytes" << std::endl;
}

// A line typed while this computes is not for the question asked after.
void computeThenAsk() {
    std::cout << "Computing..." << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::cout << "Type a line: " << std::flush;
    std::string line;
    std::getline(std::cin, line);
    std::cout << "got [" << line << "]" << std::endl;
}

// Numbers until the end of input, then one more line.
void sumThenName() {
    std::cout << "Numbers, then Ctrl+D: " << std::flush;
    long sum = 0;
    for (long x; std::cin >> x;)
        sum += x;
    std::cout << "sum " << sum << std::endl;
    std::cin.clear();
    std::cout << "Name: " << std::flush;
    std::string name;
    std::getline(std::cin >> std::ws, name);
    std::cout << "hello " << name << std::endl;
}

// Many short lines, written a large block at a time.
void flood() {
    const long lines = std::stol(setting("NUVIK_TEST_LINES"));
    std::string block;
    for (long i = 0; i < lines; ++i) {
        block += "line " + std::to_string(i) + '\n';
        if (block.size() >= 65536) {
            std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    std::cout << block << "flood done" << std::endl;
}

void showWindow() {
    const std::string size = setting("NUVIK_TEST_SIZE");
    const std::size_t by = size.find('x');
    GWindow window(std::stod(size.substr(0, by)), std::stod(size.substr(by + 1)));
    window.fillRect(10, 10, 50, 50);
    pause(50);
    std::cout << "window shown" << std::endl;
}

}  // namespace

int Main() {
    const std::string what = setting("NUVIK_TEST_MAIN");
    if (what == "paste") readPastedLines();
    if (what == "early") computeThenAsk();
    if (what == "eof") sumThenName();
    if (what == "flood") flood();
    if (what == "window") showWindow();
    return 0;
}
