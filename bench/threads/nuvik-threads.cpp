// nuvik-threads: the thread pool in a Nuvik program, from Main, where every
// thread gets its alternate signal stack at its start; prints the seconds.
#include <cstdio>

#include "pool.h"

int Main() {
    std::printf("%.6f\n", poolSeconds());
    return 0;
}
