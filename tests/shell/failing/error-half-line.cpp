// error-half-line: an error raised while a line is half printed, as in
// `cout << "The average is " << average(marks)`.
#include <iostream>

#include "vector.h"

double average(const Vector<int>& marks) {
    int sum = 0;
    for (int i = 0; i <= marks.size(); i++) {
        sum += marks[i];  // reported
    }
    return static_cast<double>(sum) / marks.size();
}

int Main() {
    Vector<int> marks = {70, 85, 90};
    std::cout << "Averaging the marks..." << std::endl;
    std::cout << "The average is " << std::flush;
    std::cout << average(marks) << std::endl;
    return 0;
}
