// queueimpl: the member definitions of Queue<T>.
#pragma once

#include <algorithm>
#include <climits>
#include <utility>

#include "collectioncheck.h"

template <typename T>
Queue<T>::Queue() : head(nullptr), tail(nullptr), ringEnd(nullptr) {
    clear();
}

template <typename T>
Queue<T>::Queue(std::initializer_list<T> values) : Queue() {
    for (const T& value : values)
        enqueue(value);
}

template <typename T>
Queue<T>::Queue(const Queue& src) : ring(src.ring), head(nullptr), tail(nullptr), ringEnd(nullptr) {
    placeAt(static_cast<int>(src.head - src.ring.elements),
            static_cast<int>(src.tail - src.ring.elements));
}

template <typename T>
Queue<T>& Queue<T>::operator=(const Queue& src) {
    if (this != &src) {
        ring = src.ring;
        placeAt(static_cast<int>(src.head - src.ring.elements),
                static_cast<int>(src.tail - src.ring.elements));
    }
    return *this;
}

template <typename T>
Queue<T>::~Queue() = default;

template <typename T>
int Queue<T>::size() const {
    auto used = tail - head;
    if (used < 0) used += ringEnd - ring.elements;
    return static_cast<int>(used);
}

template <typename T>
bool Queue<T>::isEmpty() const {
    return head == tail;
}

template <typename T>
void Queue<T>::clear() {
    Vector<T> fresh(kInitialCapacity, T());
    ring.swapStorage(fresh);
    placeAt(0, 0);
}

template <typename T>
void Queue<T>::placeAt(int headIndex, int tailIndex) {
    head = ring.elements + headIndex;
    tail = ring.elements + tailIndex;
    ringEnd = ring.elements + ring.size();
}

template <typename T>
T* Queue<T>::nextSlot(T* slot) const {
    // The wrap is rare, and as a branch it stays off the chain of position updates.
    T* next = slot + 1;
    if (__builtin_expect(next == ringEnd, 0)) next = ring.elements;
    return next;
}

template <typename T>
void Queue<T>::enqueue(T value) {
    // Full when the one free slot is all that is left.
    if (__builtin_expect(nextSlot(tail) == head, 0)) expandRingBufferCapacity();
    // Stored before the tail moves on: an assignment that throws queues nothing.
    *tail = std::move(value);
    tail = nextSlot(tail);
}

template <typename T>
T Queue<T>::dequeue() {
    if (head == tail) {
        nuvik::collections::rejectWithDetail("dequeue: Attempting to dequeue an empty queue",
                                             "the queue is empty");
    }
    // Copied before the head moves on, so a copy that throws loses nothing; the
    // slot keeps its contents until it is overwritten.
    T front = *head;
    head = nextSlot(head);
    return front;
}

template <typename T>
void Queue<T>::expandRingBufferCapacity() {
    int oldCapacity = ring.size();
    if (oldCapacity > INT_MAX / 2)
        errorOutOfLine("enqueue: Queue cannot grow beyond its maximum size");
    int headIndex = static_cast<int>(head - ring.elements);
    int count = size();
    // Every slot keeps its place in the grown ring (growing in place often
    // copies nothing), so a run that did not wrap is already in order. New
    // slots of a plain type stay as the allocator gave them: every slot is
    // written before it is read, and leaving them untouched spares filling
    // (and faulting in) memory the queue may never reach.
    int newCapacity = 2 * oldCapacity;
    T* grown = Vector<T>::resizeSlots(ring.elements, oldCapacity, newCapacity);
    ring.adoptSlots(grown, newCapacity);

    // A run that wrapped is made contiguous by moving the shorter of its two
    // parts across the old end: the part at the ring's start goes after the
    // old end, or the part from head on goes to the new end.
    int firstPart = oldCapacity - headIndex;
    int wrapped = count - firstPart;
    if (wrapped <= 0) {
        placeAt(headIndex, headIndex + count);
    } else if (wrapped <= firstPart) {
        std::move(grown, grown + wrapped, grown + oldCapacity);
        placeAt(headIndex, oldCapacity + wrapped);
    } else {
        std::move(grown + headIndex, grown + oldCapacity, grown + newCapacity - firstPart);
        placeAt(newCapacity - firstPart, wrapped);
    }
}

template <typename T>
T Queue<T>::peek() const {
    if (head == tail)
        nuvik::collections::rejectWithDetail("peek: Attempting to peek at an empty queue",
                                             "the queue is empty");
    return *head;
}

template <typename T>
void Queue<T>::push(T value) {
    enqueue(std::move(value));
}

template <typename T>
T Queue<T>::pop() {
    if (head == tail) {
        nuvik::collections::rejectWithDetail("pop: Attempting to pop an empty queue",
                                             "the queue is empty");
    }
    return dequeue();
}

template <typename T>
T& Queue<T>::front() {
    return const_cast<T&>(std::as_const(*this).front());
}

template <typename T>
const T& Queue<T>::front() const {
    if (head == tail) {
        nuvik::collections::rejectWithDetail(
            "front: Attempting to read the front of an empty queue", "the queue is empty");
    }
    return *head;
}

template <typename T>
bool Queue<T>::operator==(const Queue& other) const {
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

template <typename T>
std::string Queue<T>::toString() const {
    return nuvik::collections::textOf(*this);
}

template <typename T>
typename Queue<T>::const_iterator Queue<T>::begin() const {
    return const_iterator(this, head);
}

template <typename T>
typename Queue<T>::const_iterator Queue<T>::end() const {
    return const_iterator(this, tail);
}
