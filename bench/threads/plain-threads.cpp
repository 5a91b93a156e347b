// plain-threads: the thread pool in a plain program; prints the seconds.
#include <cstdio>

#include "pool.h"

int main() {
    std::printf("%.6f\n", poolSeconds());
    return 0;
}
