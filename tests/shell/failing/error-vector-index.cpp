// error-vector-index: an average whose loop reads one mark past the end; built
// also with the optimiser (failing-error-optimised), whose debug information
// may lose the scope of the index operator inlined into it.
#include <iostream>

#include "vector.h"

double average(const Vector<int>& marks) {  // defined
    int sum = 0;
    for (int i = 0; i <= marks.size(); i++) {
        sum += marks[i];  // reported
    }
    return static_cast<double>(sum) / marks.size();
}

int Main() {
    Vector<int> marks;
    marks.add(70);
    marks.add(85);
    marks.add(90);
    std::cout << "Averaging the marks..." << std::endl;
    double mean = average(marks);
    std::cout << "The average is " << mean << std::endl;
    return 0;
}
