// division-by-zero: an average of no numbers at all, crashing halfway
// through a line of output that is still in the stream's buffer.
#include <iostream>
#include <vector>

int average(const std::vector<int>& numbers) {
    int sum = 0;
    for (int n : numbers)
        sum += n;
    return sum / static_cast<int>(numbers.size());  // reported
}

int Main() {
    std::cout << "Averaging nothing..." << std::endl;
    std::cout << "The average is " << average({}) << std::endl;
    return 0;
}
