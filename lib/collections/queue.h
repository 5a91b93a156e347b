// queue: Queue<T>, first in, first out, in a ring buffer that doubles when full.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>

#include "private/sequencetext.h"
#include "vector.h"

/**
 * A first-in, first-out collection kept in a ring of slots. The ring starts
 * with 10 slots, keeps one free, and doubles when another element would
 * fill it. Walking a queue (range-for, `FOR_EACH`) reads it from the front
 * to the back, the order in which it prints, and changes nothing.
 */
template <typename T>
class Queue {
  public:
    /// The element type.
    using value_type = T;

    /// Reads the queued elements from the front to the back.
    class const_iterator {
      public:
        /// The standard iterator types: forward, over `const T`.
        using iterator_category = std::forward_iterator_tag;
        /// The element type.
        using value_type = T;
        /// The distance between two iterators.
        using difference_type = std::ptrdiff_t;
        /// A pointer to an element.
        using pointer = const T*;
        /// What dereferencing gives.
        using reference = const T&;

        /// An iterator that walks nothing.
        const_iterator() = default;

        /// The iterator at `slot` of the ring of `*queue`.
        const_iterator(const Queue* queue, const T* slot) : owner(queue), at(slot) {}

        /// The element here.
        reference operator*() const { return *at; }

        /// The address of the element here.
        pointer operator->() const { return at; }

        /// Moves to the next element, towards the back.
        const_iterator& operator++() {
            if (++at == owner->ringEnd) at = owner->ring.elements;
            return *this;
        }

        /// Moves to the next element, giving the place it left.
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }

        /// Equal when both stand at the same slot.
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.at == b.at;
        }

      private:
        const Queue* owner = nullptr;
        const T* at = nullptr;
    };

    /// A queue is walked for reading only.
    using iterator = const_iterator;

    /// An empty queue with 10 slots.
    Queue();

    /// A queue of the listed elements enqueued in order, so the first is the
    /// front: `Queue<int> q = {1, 2, 3};` dequeues 1 first.
    Queue(std::initializer_list<T> values);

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

    /// A copy of the front element, which stays; an empty queue reports
    /// "peek: Attempting to peek at an empty queue".
    T peek() const;

    /// Adds `value` at the back: an alias of `enqueue` under the standard
    /// library's name.
    void push(T value);

    /// Removes the front element and returns it: an alias of `dequeue` under
    /// the standard library's name (where it returns nothing). An empty queue
    /// reports "pop: Attempting to pop an empty queue".
    T pop();

    /// The front element, which stays: an alias of `peek` under the standard
    /// library's name, by reference. An empty queue reports "front:
    /// Attempting to read the front of an empty queue".
    T& front();

    /// The front element, for reading; checked as the writable form.
    const T& front() const;

    /// True when both hold equal elements in the same order, however their
    /// rings are laid out (`!=` is its negation).
    bool operator==(const Queue& other) const;

    /// The text `operator<<` writes, such as "{1, 2, 3}" with 1 at the front.
    std::string toString() const;

    /// Writes the elements from the front to the back, as "{1, 2, 3}" when 1 is at the front.
    friend std::ostream& operator<<(std::ostream& out, const Queue& q) {
        return nuvik::collections::writeSequence(out, q.begin(), q.end());
    }

    /// The front element.
    const_iterator begin() const;

    /// Past the back element.
    const_iterator end() const;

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
