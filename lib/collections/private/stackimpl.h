// stackimpl: the member definitions of Stack<T>.
#pragma once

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
    if (isEmpty()) errorOutOfLine("pop: Attempting to pop an empty stack");
    T top = elements[size() - 1];
    elements.remove(size() - 1);
    return top;
}
