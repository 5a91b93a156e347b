// crash-double-delete: a node freed twice, which the C library catches.
#include <iostream>

struct Node {
    int value;
    Node* next;
};

void release(Node* node) {
    delete node;  // reported
}

int Main() {
    Node* only = new Node{1, nullptr};
    std::cout << "Freeing the list...\n";  // a line end alone, no flush
    release(only);
    release(only);
    return 0;
}
