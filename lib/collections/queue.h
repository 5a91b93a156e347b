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

    /// A deep copy of `src`, with the same slots and the same order.
    Queue(const Queue& src);

    /// Replaces the contents by a deep copy of `src`.
    Queue& operator=(const Queue& src);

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
    // Every slot of the ring is an element of its vector. The positions are
    // pointers into it rather than indices, and the count follows from them:
    // a store of an element (an int, say) can then never alias them, so a run
    // of operations keeps them in registers instead of reloading them from
    // memory after every store.
    Vector<T> ring;
    T* head;     // the oldest element
    T* tail;     // the slot the next element goes into; head when empty
    T* ringEnd;  // past the last slot

    static constexpr int kInitialCapacity = 10;

    // The slot after `slot` in ring order.
    T* nextSlot(T* slot) const;

    // Points head, tail and ringEnd into the ring, at the given slot numbers.
    void placeAt(int headIndex, int tailIndex);

    // Doubles the ring, keeping the queued elements in order.
    // Rare, so kept out of line to let enqueue inline.
    [[gnu::noinline]] void expandRingBufferCapacity();

    friend struct CollectionInspector;
};

#include "private/queueimpl.h"
