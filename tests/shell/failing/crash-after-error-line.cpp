// crash-after-error-line: warns on the error stream, then follows a null
// pointer before anything else happens.
#include <iostream>

struct Score {
    int points;
};

int pointsOf(const Score* score) {
    return score->points;  // reported
}

int Main() {
    std::cout << "Looking up the score..." << std::endl;
    std::cerr << "Warning: no score recorded" << std::endl;
    std::cout << pointsOf(nullptr) << std::endl;
    return 0;
}
