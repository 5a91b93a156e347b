// crash-destructor-throw: a destructor throws while an exception unwinds the
// stack towards the catch that awaits it, which ends the program at once.
#include <iostream>
#include <stdexcept>

struct Logger {
    ~Logger() noexcept(false) {
        throw std::runtime_error("the log is closed");  // reported
    }
};

void saveScores() {
    Logger log;
    throw std::runtime_error("the disk is full");
}

int Main() {
    std::cout << "Saving the scores..." << std::endl;
    try {
        saveScores();
    } catch (const std::exception& problem) {
        std::cout << "Not saved: " << problem.what() << std::endl;
    }
    return 0;
}
