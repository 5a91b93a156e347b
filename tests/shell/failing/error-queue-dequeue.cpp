// error-queue-dequeue: serving a customer from an empty line.
#include <iostream>

#include "queue.h"

int serveNext(Queue<int>& line) {
    return line.dequeue();  // reported
}

int Main() {
    Queue<int> line;
    std::cout << "Serving the line..." << std::endl;
    serveNext(line);
    return 0;
}
