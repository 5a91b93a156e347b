// queue: Queue<T>, first in, first out, in a ring buffer that doubles when full.
#pragma once

#include "vector.h"

/**
 * A first-in, first-out collection kept in a ring of slots. The ring starts
 * with 10 slots, keeps one free, and doubles when another element would
 * fill it.
 */
template <typename T>
class Queue {
  public:
    /// An empty queue with 10 slots.
    Queue();

    /// Destroys the ring.
    ~Queue();

    /// The number of queued elements.
    int size() const;

    /// True when no element is queued.
    bool isEmpty() const;

    /// Removes every element and returns to 10 slots.
    void clear();

    /// Adds `value` at the back. A ring too large to double again (an int
    /// counts its slots) reports "enqueue: Queue cannot grow beyond its
    /// maximum size".
    void enqueue(T value);

    /// Removes the front element and returns it; an empty queue reports
    /// "dequeue: Attempting to dequeue an empty queue".
    T dequeue();

  private:
    Vector<T> ring;
    int count;
    int capacity;
    int head;
    int tail;

    static constexpr int kInitialCapacity = 10;

    // The slot after `slot` in ring order.
    int nextSlot(int slot) const;

    // Doubles the ring, keeping the queued elements in order.
    // Rare, so kept out of line to let enqueue inline.
    [[gnu::noinline]] void expandRingBufferCapacity();

    friend struct CollectionInspector;
};

#include "private/queueimpl.h"
