// queueimpl: the member definitions of Queue<T>.
#pragma once

// Values enter a ring at tail and leave from head in the same order, both indexes wrapping to 0 at
// capacity. The constructor gets its storage from clear. When one free slot is left, enqueue first
// unrolls the ring into one twice as large.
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
    ring = Vector<T>(kInitialCapacity, T());
    head = 0;
    tail = 0;
    count = 0;
}

template <typename T>
void Queue<T>::enqueue(T value) {
    // One slot stays free, so head equals tail only when the queue is empty.
    if (count >= capacity - 1) expandRingBufferCapacity();
    ring[tail] = value;
    // Wrapping by comparison gives the same index as % capacity, without a division.
    tail = (tail + 1 == capacity) ? 0 : tail + 1;
    count++;
}

template <typename T>
T Queue<T>::dequeue() {
    if (count == 0) error("dequeue: Attempting to dequeue an empty queue");
    T front = ring[head];
    // The removed value's copy stays in its slot until overwritten or the ring is replaced.
    head = (head + 1 == capacity) ? 0 : head + 1;
    count--;
    return front;
}

template <typename T>
void Queue<T>::expandRingBufferCapacity() {
    Vector<T> old = ring;
    ring = Vector<T>(2 * capacity, T());
    // The modulus needs the old capacity, so doubling comes last: with capacity 4, head 2 and
    // count 3, slots 2, 3, 0 move to 0, 1, 2.
    for (int i = 0; i < count; i++)
        ring[i] = old[(head + i) % capacity];
    head = 0;
    tail = count;
    capacity *= 2;
}
