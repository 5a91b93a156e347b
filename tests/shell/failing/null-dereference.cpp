// null-dereference: follows a link past the end of a list.
#include <iostream>

struct Node {
    int value;
    Node* next;
};

int secondValue(const Node* list) {
    return list->next->value;  // reported
}

int Main() {
    std::cout << "Computing the answer..." << std::endl;
    Node only{42, nullptr};
    std::cout << secondValue(&only) << std::endl;
    return 0;
}
