// console-program: a program for the console's end-to-end tests;
// NUVIK_TEST_MAIN chooses what its Main does, NUVIK_TEST_OUT names a file for
// what it read, NUVIK_TEST_SIZE the graphics window's size, NUVIK_TEST_BYTES
// the length of the line it prints.
#include <chrono>
#include <cstdint>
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

// The checksum the cksum command prints: CRC-32 of the bytes, then of their
// count, least significant byte first.
std::uint32_t cksum(const std::string& bytes) {
    std::uint32_t crc = 0;
    auto feed = [&crc](unsigned char byte) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    };
    for (unsigned char byte : bytes)
        feed(byte);
    for (std::size_t count = bytes.size(); count != 0; count >>= 8)
        feed(static_cast<unsigned char>(count & 0xFF));
    return ~crc;
}

// One line, however long: its length and checksum, for the test to compare.
void measurePastedLine() {
    std::cout << "Paste a line:" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    std::cout << "read " << line.size() << " bytes, checksum " << cksum(line) << std::endl;
}

// One line of NUVIK_TEST_BYTES letters written at once, without a line end,
// then a question; the file says when the write is done and what came back.
void printLongLine() {
    std::string line(std::stoul(setting("NUVIK_TEST_BYTES")), ' ');
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<char>('a' + i % 26);
    std::cout << line << "\nType a line: " << std::flush;
    std::ofstream(setting("NUVIK_TEST_OUT")) << "printed" << std::endl;
    std::string answer;
    std::getline(std::cin, answer);
    std::ofstream(setting("NUVIK_TEST_OUT")) << "got [" << answer << "]" << std::endl;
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

// A progress bar as learners write one: each update returns to the line's
// start; the last word in colour.
void showProgress() {
    for (int percent = 0; percent <= 100; percent += 10) {
        std::cout << "\rCopying: " << percent << "%" << std::flush;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::cout << "\n\x1b[32mdone\x1b[0m" << std::endl;
}

}  // namespace

int Main() {
    const std::string what = setting("NUVIK_TEST_MAIN");
    if (what == "paste") readPastedLines();
    if (what == "measure") measurePastedLine();
    if (what == "long-line") printLongLine();
    if (what == "early") computeThenAsk();
    if (what == "eof") sumThenName();
    if (what == "flood") flood();
    if (what == "window") showWindow();
    if (what == "progress") showProgress();
    return 0;
}
