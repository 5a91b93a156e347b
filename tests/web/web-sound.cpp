// web-sound: playNamedSound returns once its sound (1.5 seconds) has played;
// startNamedSound returns while its sound plays; a missing sound is reported.
#include <chrono>
#include <iostream>

#include "error.h"
#include "sound.h"

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int Main() {
    auto start = std::chrono::steady_clock::now();
    playNamedSound("beep.wav");
    std::cout << "played for " << millisecondsSince(start) << " ms" << std::endl;
    start = std::chrono::steady_clock::now();
    startNamedSound("beep.wav");
    std::cout << "started in " << millisecondsSince(start) << " ms" << std::endl;
    try {
        playNamedSound("missing.wav");
    } catch (const ErrorException& ex) {
        std::cout << "missing: " << ex.getMessage() << std::endl;
    }
    return 0;
}
