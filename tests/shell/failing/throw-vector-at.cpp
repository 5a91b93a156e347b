// throw-vector-at: a standard vector read one past its end with at(), in a
// helper, while a line is half printed.
#include <iostream>
#include <vector>

int lastMark(const std::vector<int>& marks) {
    return marks.at(marks.size());  // reported
}

int Main() {
    std::vector<int> marks = {70, 85, 90};
    std::cout << "Reading the marks..." << std::endl;
    std::cout << "The last mark is " << std::flush;
    std::cout << lastMark(marks) << std::endl;
    return 0;
}
