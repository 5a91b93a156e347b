// stackimpl: the member definitions of Stack<T>.
#pragma once

#include <utility>

#include "collectioncheck.h"

// Keeps the stack in a sequence whose last element is the top, so pushing and popping both work at
// its end. Reads of the top check for emptiness first and report an error naming the operation.
// Walking goes from the bottom to the top, the reverse of the order in which pop returns the
// elements.
template <typename T>
Stack<T>::Stack() = default;

template <typename T>
Stack<T>::~Stack() = default;

template <typename T>
int Stack<T>::size() const {
    return elements.size();
}

template <typename T>
bool Stack<T>::isEmpty() const {
    return size() == 0;
}

template <typename T>
void Stack<T>::push(T value) {
    elements.add(value);
}

template <typename T>
T Stack<T>::pop() {
    if (isEmpty()) {
        nuvik::collections::rejectWithDetail("pop: Attempting to pop an empty stack",
                                             "the stack is empty");
    }
    // The top is copied out before its slot is given up, as remove ends the element's place in the
    // stack.
    T top = elements[size() - 1];
    elements.remove(size() - 1);
    return top;
}

// The last listed value becomes the top: {1, 2, 3} pops 3 first.
template <typename T>
Stack<T>::Stack(std::initializer_list<T> values) : elements(values) {}

template <typename T>
T Stack<T>::peek() const {
    if (isEmpty())
        nuvik::collections::rejectWithDetail("peek: Attempting to peek at an empty stack",
                                             "the stack is empty");
    return elements[size() - 1];
}

template <typename T>
T& Stack<T>::top() {
    // The const overload does the check; casting const away is valid because this object is not
    // const here.
    return const_cast<T&>(std::as_const(*this).top());
}

template <typename T>
const T& Stack<T>::top() const {
    if (isEmpty())
        nuvik::collections::rejectWithDetail("top: Attempting to read the top of an empty stack",
                                             "the stack is empty");
    return elements[size() - 1];
}

template <typename T>
void Stack<T>::clear() {
    elements.clear();
}

template <typename T>
bool Stack<T>::operator==(const Stack& other) const {
    return elements == other.elements;
}

template <typename T>
std::string Stack<T>::toString() const {
    return nuvik::collections::textOf(*this);
}

template <typename T>
typename Stack<T>::const_iterator Stack<T>::begin() const {
    return elements.begin();
}

template <typename T>
typename Stack<T>::const_iterator Stack<T>::end() const {
    return elements.end();
}
