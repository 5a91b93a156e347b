// vectorimpl: the member definitions of Vector<T>.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

template <typename T>
Vector<T>::Vector() : elements(new T[kInitialCapacity]), capacity(kInitialCapacity), count(0) {}

template <typename T>
Vector<T>::Vector(int n, T value) : elements(nullptr), capacity(0), count(0) {
    if (n < 0) {
        error("Vector: Attempt to create a vector of negative size (" + std::to_string(n) + ")");
    }
    elements = new T[n];
    capacity = n;
    count = n;
    std::fill_n(elements, n, value);
}

template <typename T>
Vector<T>::Vector(const Vector& src) : elements(nullptr), capacity(0), count(0) {
    copyInternalData(src);
}

template <typename T>
Vector<T>& Vector<T>::operator=(const Vector& src) {
    if (this != &src) {
        delete[] elements;
        elements = nullptr;
        copyInternalData(src);
    }
    return *this;
}

template <typename T>
Vector<T>::~Vector() {
    delete[] elements;
}

template <typename T>
int Vector<T>::size() const {
    return count;
}

template <typename T>
bool Vector<T>::isEmpty() const {
    return count == 0;
}

template <typename T>
void Vector<T>::checkIndex(int index, int limit, const char* message) {
    // One unsigned comparison covers both index < 0 and index >= limit.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(limit)) errorOutOfLine(message);
}

template <typename T>
T Vector<T>::get(int index) const {
    checkIndex(index, count, "get: index out of range");
    return elements[index];
}

template <typename T>
T& Vector<T>::operator[](int index) {
    checkIndex(index, count, "Selection index out of range");
    return elements[index];
}

template <typename T>
const T& Vector<T>::operator[](int index) const {
    checkIndex(index, count, "Selection index out of range");
    return elements[index];
}

template <typename T>
void Vector<T>::insert(int index, T value) {
    // The growth comes before the check, so a failing insert into a full
    // vector still leaves it with twice the slots.
    if (count == capacity) expandCapacity();
    checkIndex(index, count + 1, "insert: index out of range");
    for (int i = count; i > index; i--)
        elements[i] = elements[i - 1];
    elements[index] = value;
    count++;
}

template <typename T>
void Vector<T>::add(T value) {
    // Appending to a vector that is not full is insert(count, value) with
    // nothing to check and nothing to move.
    if (count < capacity) {
        elements[count++] = value;
        return;
    }
    insert(count, value);
}

template <typename T>
void Vector<T>::remove(int index) {
    checkIndex(index, count, "remove: index out of range");
    for (int i = index; i < count - 1; i++)
        elements[i] = elements[i + 1];
    count--;
}

template <typename T>
void Vector<T>::clear() {
    delete[] elements;
    elements = nullptr;
    count = 0;
    capacity = 0;
    elements = new T[kInitialCapacity];
    capacity = kInitialCapacity;
}

template <typename T>
void Vector<T>::swapStorage(Vector& other) {
    std::swap(elements, other.elements);
    std::swap(capacity, other.capacity);
    std::swap(count, other.count);
}

template <typename T>
void Vector<T>::expandCapacity() {
    // A vector made with (0, value) has no slots; doubling alone would keep it
    // at none and the next write would land outside the array.
    if (capacity > INT_MAX / 2)
        errorOutOfLine("insert: Vector cannot grow beyond its maximum size");
    int newCapacity = capacity == 0 ? 1 : 2 * capacity;
    T* newElements = new T[newCapacity];
    for (int i = 0; i < count; i++)
        newElements[i] = elements[i];
    delete[] elements;
    elements = newElements;
    capacity = newCapacity;
}

template <typename T>
void Vector<T>::copyInternalData(const Vector& src) {
    elements = new T[src.count + kInitialCapacity];
    capacity = src.count + kInitialCapacity;
    for (int i = 0; i < src.count; i++)
        elements[i] = src.elements[i];
    count = src.count;
}

template <typename T>
Vector<T>::iterator::iterator(const Vector* vector, int position) : vp(vector), index(position) {}

template <typename T>
bool Vector<T>::iterator::operator==(const iterator& other) const {
    return vp == other.vp && index == other.index;
}

template <typename T>
typename Vector<T>::iterator& Vector<T>::iterator::operator++() {
    index++;
    return *this;
}

template <typename T>
T& Vector<T>::iterator::operator*() const {
    return vp->elements[index];
}

template <typename T>
typename Vector<T>::iterator Vector<T>::begin() const {
    return iterator(this, 0);
}

template <typename T>
typename Vector<T>::iterator Vector<T>::end() const {
    return iterator(this, count);
}
