// division-by-zero: an average of no numbers at all.
#include <iostream>
#include <vector>

int average(const std::vector<int>& numbers) {
    int sum = 0;
    for (int n : numbers)
        sum += n;
    return sum / static_cast<int>(numbers.size());
}

int Main() {
    std::cout << "Averaging nothing..." << std::endl;
    std::cout << average({}) << std::endl;
    return 0;
}
