// vector: Vector<T>, a growable array whose every access is checked.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>

#include "error.h"
#include "private/sequencetext.h"
#include "private/vectoriterator.h"

/**
 * A growable array holding its elements by value in one owned heap array.
 *
 * Every indexed access is checked and reported through `error`. The array
 * starts with 100 slots and doubles when full; a copy gets the source's
 * elements plus 100 free slots. References from `operator[]` and from the
 * iterator stay valid until the next operation that reallocates (insert, add,
 * clear, assignment).
 *
 * The iterators are random-access, so the standard algorithms work on a
 * vector (`std::sort(v.begin(), v.end())`, `std::find`,
 * `std::back_inserter(v)`); walking a `const Vector` gives `const T&`.
 */
template <typename T>
class Vector {
  public:
    /// The element type.
    using value_type = T;
    /// A writable element.
    using reference = T&;
    /// A read-only element.
    using const_reference = const T&;
    /// The type of sizes and indices.
    using size_type = int;
    /// The distance between two iterators.
    using difference_type = std::ptrdiff_t;
    /// Walks the elements in index order, without checks, for reading and writing.
    using iterator = nuvik::collections::VectorIterator<T>;
    /// Walks the elements in index order, without checks, for reading.
    using const_iterator = nuvik::collections::VectorIterator<const T>;

    /// An empty vector with 100 slots.
    Vector();

    /// A vector of the listed elements, in order, with 100 free slots after
    /// them, as a copy has: `Vector<int> v = {1, 2, 3};`. Braces always list
    /// elements; `Vector<int>(3, 5)` in parentheses is three copies of 5.
    Vector(std::initializer_list<T> values);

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

    /// The first element, as `v[0]`, by the standard library's name; an
    /// empty vector reports "front: Attempting to read the first element of an
    /// empty vector".
    T& front();

    /// The first element, for reading; checked as the writable form.
    const T& front() const;

    /// The last element, as `v[v.size() - 1]`, by the standard library's
    /// name; an empty vector reports "back: Attempting to read the last
    /// element of an empty vector".
    T& back();

    /// The last element, for reading; checked as the writable form.
    const T& back() const;

    /// Replaces element `index` by `value`; outside [0, size()) reports
    /// "set: index out of range".
    void set(int index, T value);

    /// Puts `value` before element `index`; `index` may equal `size()`.
    /// Outside [0, size()] reports "insert: index out of range"; a full
    /// vector too large to double again (an int counts its slots) reports
    /// "insert: Vector cannot grow beyond its maximum size".
    void insert(int index, T value);

    /// Appends `value`.
    void add(T value);

    /// Appends `value`, as `add` does: the name the standard algorithms use
    /// (`std::back_inserter`).
    void push_back(T value);

    /// Removes element `index`, moving the later ones down; outside
    /// [0, size()) reports "remove: index out of range".
    void remove(int index);

    /// Removes every element and returns to 100 slots.
    void clear();

    /// The index of the first element equal to `value`, or -1 when there is none.
    int indexOf(const T& value) const;

    /// True when an element equals `value`.
    bool contains(const T& value) const;

    /// Puts the elements in ascending order, as ordered by `<`.
    void sort();

    /// True when both hold equal elements in the same order (`!=` is its negation).
    bool operator==(const Vector& other) const;

    /// The text `operator<<` writes, such as "{1, 2, 3}".
    std::string toString() const;

    /// Writes the elements as "{1, 2, 3}": strings and characters as C++
    /// literals (`{"a", "b"}`, `{'x'}`), nested collections nested.
    friend std::ostream& operator<<(std::ostream& out, const Vector& v) {
        return nuvik::collections::writeSequence(out, v.begin(), v.end());
    }

    /// An iterator at the first element.
    iterator begin();

    /// An iterator past the last element.
    iterator end();

    /// A read-only iterator at the first element.
    const_iterator begin() const;

    /// A read-only iterator past the last element.
    const_iterator end() const;

  private:
#include "private/vectorpriv.h"
};

#include "private/vectorimpl.h"
