// vector: Vector<T>, a growable array whose every access is checked.
#pragma once

#include <type_traits>

#include "error.h"

/**
 * A growable array holding its elements by value in one owned heap array.
 *
 * Every indexed access is checked and reported through `error`. The array
 * starts with 100 slots and doubles when full; a copy gets the source's
 * elements plus 100 free slots. References from `operator[]` and from the
 * iterator stay valid until the next operation that reallocates (insert, add,
 * clear, assignment).
 */
template <typename T>
class Vector {
  public:
    /// An empty vector with 100 slots.
    Vector();

    /// A vector of `n` elements, each a copy of `value`, with no free slots. A
    /// negative `n` reports "Vector: Attempt to create a vector of negative size (n)".
    explicit Vector(int n, T value = T());

    /// A deep copy of `src`, with 100 free slots after its elements.
    Vector(const Vector& src);

    /// Replaces the contents by a deep copy of `src`.
    Vector& operator=(const Vector& src);

    /// Frees the array, destroying every slot.
    ~Vector();

    /// The number of elements.
    int size() const;

    /// True when there are no elements.
    bool isEmpty() const;

    /// A copy of element `index`; outside [0, size()) reports
    /// "get: index out of range".
    T get(int index) const;

    /// Element `index`, for reading and writing; outside [0, size()) reports
    /// "Selection index out of range".
    T& operator[](int index);

    /// Element `index`, for reading; checked as the writable form.
    const T& operator[](int index) const;

    /// Puts `value` before element `index`; `index` may equal `size()`.
    /// Outside [0, size()] reports "insert: index out of range"; a full
    /// vector too large to double again (an int counts its slots) reports
    /// "insert: Vector cannot grow beyond its maximum size".
    void insert(int index, T value);

    /// Appends `value`.
    void add(T value);

    /// Removes element `index`, moving the later ones down; outside
    /// [0, size()) reports "remove: index out of range".
    void remove(int index);

    /// Removes every element and returns to 100 slots.
    void clear();

    /// Walks the elements in index order without checks.
    class iterator {
      public:
        /// An iterator at element `position` of `*vector`.
        iterator(const Vector* vector, int position);

        /// Equal when both walk the same vector and stand at the same index.
        bool operator==(const iterator& other) const;

        /// Moves to the next element.
        iterator& operator++();

        /// The element at the current index.
        T& operator*() const;

      private:
        const Vector* vp;
        int index;
    };

    /// An iterator at the first element.
    iterator begin() const;

    /// An iterator past the last element.
    iterator end() const;

  private:
#include "private/vectorpriv.h"
};

#include "private/vectorimpl.h"
