// thread-own-pthread-create: a program that defines pthread_create itself,
// as an instrumentation shim does, forwarding to the C library's; a thread
// it starts writes through a null pointer.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <iostream>
#include <thread>

std::atomic<int> threadsStarted{0};

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    ++threadsStarted;
    return create(thread, attributes, routine, argument);
}

void writeThrough(int* slot) {
    *slot = 1;  // reported
}

int Main() {
    const int before = threadsStarted;
    std::cout << "Starting the worker..." << std::endl;
    std::thread([] {}).join();
    std::cout << "Threads started through the shim: " << threadsStarted - before << std::endl;
    int* volatile nowhere = nullptr;
    std::thread(writeThrough, nowhere).join();
    return 0;
}
