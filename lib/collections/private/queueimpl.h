// queueimpl: the member definitions of Queue<T>.
#pragma once

#include <algorithm>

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
    // The indices are taken before the store: a store into a slot could
    // otherwise alias them and force them to be read again.
    int slot = tail;
    int newCount = count + 1;
    ring[slot] = value;
    tail = nextSlot(slot);
    count = newCount;
}

template <typename T>
T Queue<T>::dequeue() {
    if (count == 0) errorOutOfLine("dequeue: Attempting to dequeue an empty queue");
    T front = ring[head];
    head = nextSlot(head);
    count--;
    return front;
}

template <typename T>
void Queue<T>::expandRingBufferCapacity() {
    // The elements go straight from the old ring into the new one, which then
    // takes its place: the same slots as copying through a temporary, with
    // one copy fewer. The queued run is copied in its two contiguous parts,
    // from head to the end of the ring and from its start.
    Vector<T> grown(2 * capacity, T());
    int firstPart = std::min(count, capacity - head);
    std::copy(ring.elements + head, ring.elements + head + firstPart, grown.elements);
    std::copy(ring.elements, ring.elements + (count - firstPart), grown.elements + firstPart);
    ring.swapStorage(grown);
    head = 0;
    tail = count;
    capacity *= 2;
}
