// vectorimpl: the member definitions of Vector<T>.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "collectioncheck.h"

// Stores the elements in one array with spare slots at its end, where the first count slots are
// the elements and capacity is the number of slots. Trivial types use malloc, realloc and free,
// while other types use new[] and delete[], so a block must be released by the matching branch in
// freeSlots. Appending fills a spare slot, and a full array is doubled by expandCapacity before
// anything is written. Iterators hold the address of the array pointer rather than of the array,
// so they follow the vector to a new block.
template <typename T>
T* Vector<T>::allocateSlots(int n) {
    // Plain slots start uninitialized, so nothing at or beyond count may be read; new T[n] instead
    // default-constructs every slot, which requires T to have a default constructor.
    if constexpr (kPlainSlots) {
        // malloc(0) may give no pointer at all; one byte keeps "null" meaning failure.
        void* block =
            std::malloc(std::max<std::size_t>(1, sizeof(T) * static_cast<std::size_t>(n)));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    } else {
        return new T[n];
    }
}

template <typename T>
void Vector<T>::freeSlots(T* block) {
    if constexpr (kPlainSlots) {
        std::free(block);
    } else {
        delete[] block;
    }
}

template <typename T>
T* Vector<T>::resizeSlots(T* block, int used, int n) {
    if constexpr (kPlainSlots) {
        // Often extends the block where it lies, or remaps its pages, instead of
        // copying it: growth then costs neither a copy nor fresh pages to fault in.
        void* grown = std::realloc(block, sizeof(T) * static_cast<std::size_t>(n));
        // When realloc fails it leaves the old block allocated, and the vector still points to it,
        // so the exception loses no elements.
        if (grown == nullptr) throw std::bad_alloc();
        return static_cast<T*>(grown);
    } else {
        T* grown = new T[n];
        // Moved, not copied: no deep copies of elements that own storage.
        std::move(block, block + used, grown);
        delete[] block;
        return grown;
    }
}

template <typename T>
Vector<T>::Vector()
    : elements(allocateSlots(kInitialCapacity)), capacity(kInitialCapacity), count(0) {}

// Takes exactly n slots without spare room, unlike the other constructors: a vector made with (5,
// 0) is full at once, and its next add grows it to 10 slots.
template <typename T>
Vector<T>::Vector(int n, T value) : elements(nullptr), capacity(0), count(0) {
    if (n < 0) {
        error("Vector: Attempt to create a vector of negative size (" + std::to_string(n) + ")");
    }
    elements = allocateSlots(n);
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
    // The old array is freed before src is read, so assigning a vector to itself would otherwise
    // destroy the source.
    if (this != &src) {
        freeSlots(elements);
        elements = nullptr;
        copyInternalData(src);
    }
    return *this;
}

template <typename T>
Vector<T>::~Vector() {
    freeSlots(elements);
}

template <typename T>
int Vector<T>::size() const {
    return count;
}

template <typename T>
bool Vector<T>::isEmpty() const {
    return count == 0;
}

// The limit passed in must not be negative. An index of -1 turns into the largest unsigned value
// and so fails the same test as an index that is too high.
template <typename T>
void Vector<T>::checkIndex(int index, int limit, const char* message) {
    // One unsigned comparison covers both index < 0 and index >= limit.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(limit))
        nuvik::collections::rejectIndex(message, index, limit);
}

template <typename T>
T Vector<T>::get(int index) const {
    checkIndex(index, count, "get: index out of range");
    return elements[index];
}

// The reference points into the current array, so a later call that grows or clears the vector can
// leave it dangling; an iterator finds its element again by index.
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
T& Vector<T>::front() {
    // Reuses the check in the const overload; casting const away is valid because this vector is
    // not const here.
    return const_cast<T&>(std::as_const(*this).front());
}

template <typename T>
const T& Vector<T>::front() const {
    if (count == 0) {
        nuvik::collections::rejectWithDetail(
            "front: Attempting to read the first element of an empty vector",
            "the vector is empty");
    }
    return elements[0];
}

template <typename T>
T& Vector<T>::back() {
    return const_cast<T&>(std::as_const(*this).back());
}

template <typename T>
const T& Vector<T>::back() const {
    if (count == 0) {
        nuvik::collections::rejectWithDetail(
            "back: Attempting to read the last element of an empty vector", "the vector is empty");
    }
    return elements[count - 1];
}

// The value is taken by copy, so inserting one of the vector's own elements still works after
// growth has replaced the array.
template <typename T>
void Vector<T>::insert(int index, T value) {
    // The growth comes before the check, so a failing insert into a full
    // vector still leaves it with twice the slots.
    if (count == capacity) expandCapacity();
    // An insertion may go at the end: the range is [0, count].
    if (static_cast<unsigned>(index) > static_cast<unsigned>(count))
        nuvik::collections::rejectIndex("insert: index out of range", index, count);
    // The ranges overlap, so the shift starts from the back. Inserting 3 at index 2 of {1, 2, 4}
    // first moves 4 to slot 3 and then writes 3 into slot 2. The free slot this needs is ensured
    // by the growth above.
    std::move_backward(elements + index, elements + count, elements + count + 1);
    elements[index] = std::move(value);
    count++;
}

template <typename T>
void Vector<T>::add(T value) {
    // Appending to a vector that is not full is insert(count, value) with
    // nothing to check and nothing to move.
    if (count < capacity) {
        elements[count++] = std::move(value);
        return;
    }
    // The array is full here, so insert doubles it first; with index equal to count its check
    // passes and no element is shifted.
    insert(count, std::move(value));
}

template <typename T>
void Vector<T>::remove(int index) {
    checkIndex(index, count, "remove: index out of range");
    // Closes the gap from the front: removing index 0 of {1, 2, 3} leaves {2, 3}. The slot after
    // the new end is not destroyed, so its object lives on until it is overwritten or the array is
    // freed.
    std::move(elements + index + 1, elements + count, elements + index);
    count--;
}

template <typename T>
void Vector<T>::clear() {
    freeSlots(elements);
    // The fields describe an empty vector without slots before the new allocation, so if that
    // throws, the destructor does not free the old block again.
    elements = nullptr;
    count = 0;
    capacity = 0;
    elements = allocateSlots(kInitialCapacity);
    capacity = kInitialCapacity;
}

template <typename T>
void Vector<T>::swapStorage(Vector& other) {
    // Only the three fields change hands and no element is touched. Iterators stay with their
    // vector object, so afterwards they read the array it received.
    std::swap(elements, other.elements);
    std::swap(capacity, other.capacity);
    std::swap(count, other.count);
}

template <typename T>
void Vector<T>::adoptSlots(T* block, int n) {
    // Nothing is freed here, so the caller must have dealt with the old array already. With count
    // equal to capacity, the next append grows the block.
    elements = block;
    capacity = n;
    count = n;
}

template <typename T>
void Vector<T>::expandCapacity() {
    // A vector made with (0, value) has no slots; doubling alone would keep it
    // at none and the next write would land outside the array.
    if (capacity > INT_MAX / 2)
        errorOutOfLine("insert: Vector cannot grow beyond its maximum size");
    // Growth runs 0, 1, 2, 4 or 100, 200, 400. The check above keeps the doubling within int: the
    // largest capacity let through, 1073741823, becomes 2147483646.
    int newCapacity = capacity == 0 ? 1 : 2 * capacity;
    elements = resizeSlots(elements, count, newCapacity);
    // Set only after resizeSlots has returned, so a failed allocation leaves the old capacity
    // beside the old array.
    capacity = newCapacity;
}

// Overwrites elements without freeing it, so callers must hold no array at this point. Copying 3
// elements gives 103 slots, whatever the capacity of src.
template <typename T>
void Vector<T>::copyInternalData(const Vector& src) {
    elements = allocateSlots(src.count + kInitialCapacity);
    capacity = src.count + kInitialCapacity;
    std::copy(src.elements, src.elements + src.count, elements);
    count = src.count;
}

template <typename T>
Vector<T>::Vector(std::initializer_list<T> values) : elements(nullptr), capacity(0), count(0) {
    int n = static_cast<int>(values.size());
    elements = allocateSlots(n + kInitialCapacity);
    capacity = n + kInitialCapacity;
    std::copy(values.begin(), values.end(), elements);
    count = n;
}

// Replaces an existing element only: an index equal to count is rejected here, whereas insert
// accepts it.
template <typename T>
void Vector<T>::set(int index, T value) {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(count))
        nuvik::collections::rejectIndex("set: index out of range", index, count);
    elements[index] = std::move(value);
}

template <typename T>
void Vector<T>::push_back(T value) {
    add(std::move(value));
}

// Searches from the front using the element's ==, so {4, 7, 7} gives 1 for 7; a value that is not
// found gives -1.
template <typename T>
int Vector<T>::indexOf(const T& value) const {
    const T* found = std::find(elements, elements + count, value);
    return found == elements + count ? -1 : static_cast<int>(found - elements);
}

template <typename T>
bool Vector<T>::contains(const T& value) const {
    return indexOf(value) >= 0;
}

template <typename T>
void Vector<T>::sort() {
    // Tests whether two const elements can be compared with <. As a member of a template, this
    // body is compiled only when sort is used, so vectors of unordered types remain usable.
    constexpr bool ordered = requires(const T& a, const T& b) {
        a < b;
    };
    static_assert(ordered,
                  "sort() orders the elements by <: declare bool operator<(const T&, const T&) for "
                  "the element type, or call std::sort(v.begin(), v.end(), comparison)");
    // The if constexpr keeps std::sort from adding its own long errors after the assertion has
    // failed. Equal elements may change their relative order.
    if constexpr (ordered) std::sort(elements, elements + count);
}

template <typename T>
bool Vector<T>::operator==(const Vector& other) const {
    // Passing both ends makes vectors of different lengths unequal; spare capacity plays no part.
    return std::equal(elements, elements + count, other.elements, other.elements + other.count);
}

template <typename T>
std::string Vector<T>::toString() const {
    return nuvik::collections::textOf(*this);
}

template <typename T>
typename Vector<T>::iterator Vector<T>::begin() {
    // The iterator is given the address of the elements field, so it follows a growth but must not
    // outlive this vector.
    return iterator(&elements, 0);
}

template <typename T>
typename Vector<T>::iterator Vector<T>::end() {
    // The index is fixed when end() is called, so elements added during a range-for are not
    // visited.
    return iterator(&elements, count);
}

template <typename T>
typename Vector<T>::const_iterator Vector<T>::begin() const {
    return const_iterator(&elements, 0);
}

template <typename T>
typename Vector<T>::const_iterator Vector<T>::end() const {
    return const_iterator(&elements, count);
}
