// queueimpl: the member definitions of Queue<T>.
#pragma once

#include <algorithm>
#include <climits>
#include <utility>

template <typename T>
Queue<T>::Queue() : count(0), capacity(0), head(0), tail(0) {
    clear();
}

template <typename T>
Queue<T>::~Queue() = default;

template <typename T>
int Queue<T>::size() const {
    return count;
}

template <typename T>
bool Queue<T>::isEmpty() const {
    return count == 0;
}

template <typename T>
void Queue<T>::clear() {
    capacity = kInitialCapacity;
    Vector<T> fresh(kInitialCapacity, T());
    ring.swapStorage(fresh);
    head = 0;
    tail = 0;
    count = 0;
}

template <typename T>
int Queue<T>::nextSlot(int slot) const {
    // The same index as (slot + 1) % capacity, without a division; the wrap
    // is rare, and as a branch it stays off the chain of index updates.
    int next = slot + 1;
    if (__builtin_expect(next == capacity, 0)) next = 0;
    return next;
}

template <typename T>
void Queue<T>::enqueue(T value) {
    if (count >= capacity - 1) expandRingBufferCapacity();
    // The indices are updated before the store: a store into a slot could
    // otherwise alias them and force them to be read again. The slot needs
    // no check of its own, since head and tail always lie inside the ring.
    int slot = tail;
    tail = nextSlot(slot);
    count++;
    ring.elements[slot] = std::move(value);
}

template <typename T>
T Queue<T>::dequeue() {
    if (count == 0) errorOutOfLine("dequeue: Attempting to dequeue an empty queue");
    int slot = head;
    head = nextSlot(slot);
    count--;
    return ring.elements[slot];
}

template <typename T>
void Queue<T>::expandRingBufferCapacity() {
    if (capacity > INT_MAX / 2)
        errorOutOfLine("enqueue: Queue cannot grow beyond its maximum size");
    // Every slot keeps its place in the grown ring (growing in place often
    // copies nothing), so a run that did not wrap is already in order.
    int oldCapacity = capacity;
    int newCapacity = 2 * capacity;
    T* grown = Vector<T>::resizeSlots(ring.elements, oldCapacity, newCapacity);
    // Every slot of the ring is an element of its vector: the new plain ones
    // get the default value, as new[] gives the others.
    if constexpr (Vector<T>::kPlainSlots) {
        std::fill(grown + oldCapacity, grown + newCapacity, T());
    }
    ring.adoptSlots(grown, newCapacity);
    capacity = newCapacity;

    // A run that wrapped is made contiguous by moving the shorter of its two
    // parts across the old end: the part at the ring's start goes after the
    // old end, or the part from head on goes to the new end.
    int firstPart = oldCapacity - head;
    int wrapped = count - firstPart;
    if (wrapped <= 0) {
        tail = head + count;
    } else if (wrapped <= firstPart) {
        std::move(grown, grown + wrapped, grown + oldCapacity);
        tail = oldCapacity + wrapped;
    } else {
        std::move(grown + head, grown + oldCapacity, grown + newCapacity - firstPart);
        head = newCapacity - firstPart;
    }
}
