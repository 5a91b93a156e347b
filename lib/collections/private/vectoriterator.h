// vectoriterator: the random-access iterator of Vector<T>, an index into the
// vector's array that reads whichever array the vector holds at the time.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace nuvik::collections {

/**
 * An iterator of a `Vector`: the address of the vector's array pointer and an
 * index. It reads through the vector's current array, so an iterator kept
 * across a growth still reaches the element at its index instead of freed
 * memory. `Element` is `T` for a writable walk and `const T` for a
 * read-only one; a writable iterator converts to a read-only one.
 */
template <typename Element>
class VectorIterator {
  public:
    /// The standard iterator types: random access, over `Element`.
    using iterator_category = std::random_access_iterator_tag;
    /// The concept the iterator models.
    using iterator_concept = std::random_access_iterator_tag;
    /// The element type, without `const`.
    using value_type = std::remove_cv_t<Element>;
    /// The distance between two iterators.
    using difference_type = std::ptrdiff_t;
    /// A pointer to an element.
    using pointer = Element*;
    /// What dereferencing gives.
    using reference = Element&;

    /// An iterator that walks nothing.
    VectorIterator() = default;

    /// The iterator at `position` of the array whose pointer is at `arrayField`.
    VectorIterator(Element* const* arrayField, int position) : array(arrayField), index(position) {}

    /// The read-only iterator at the place of a writable one.
    template <typename Writable>
    requires std::is_same_v<const Writable, Element> &&(!std::is_same_v<Writable, Element>)
        VectorIterator(const VectorIterator<Writable>& other)  // NOLINT: implicit, as for pointers
        : array(other.array), index(other.index) {}

    /// The element at the current index, unchecked.
    reference operator*() const { return (*array)[index]; }

    /// The address of the element at the current index.
    pointer operator->() const { return &(*array)[index]; }

    /// The element `n` places on, unchecked.
    reference operator[](difference_type n) const { return (*array)[index + static_cast<int>(n)]; }

    /// Moves to the next element.
    VectorIterator& operator++() {
        index++;
        return *this;
    }

    /// Moves to the next element, giving the place it left.
    VectorIterator operator++(int) {
        VectorIterator before = *this;
        index++;
        return before;
    }

    /// Moves to the previous element.
    VectorIterator& operator--() {
        index--;
        return *this;
    }

    /// Moves to the previous element, giving the place it left.
    VectorIterator operator--(int) {
        VectorIterator before = *this;
        index--;
        return before;
    }

    /// Moves `n` places on.
    VectorIterator& operator+=(difference_type n) {
        index += static_cast<int>(n);
        return *this;
    }

    /// Moves `n` places back.
    VectorIterator& operator-=(difference_type n) {
        index -= static_cast<int>(n);
        return *this;
    }

    /// The iterator `n` places after `it`.
    friend VectorIterator operator+(VectorIterator it, difference_type n) { return it += n; }

    /// The iterator `n` places after `it`.
    friend VectorIterator operator+(difference_type n, VectorIterator it) { return it += n; }

    /// The iterator `n` places before `it`.
    friend VectorIterator operator-(VectorIterator it, difference_type n) { return it -= n; }

    /// The number of places from `b` to `a`, both in one vector.
    friend difference_type operator-(const VectorIterator& a, const VectorIterator& b) {
        return a.index - b.index;
    }

    /// Equal when both walk the same vector and stand at the same index.
    friend bool operator==(const VectorIterator& a, const VectorIterator& b) {
        return a.array == b.array && a.index == b.index;
    }

    /// Ordered by index, for iterators of one vector.
    friend std::strong_ordering operator<=>(const VectorIterator& a, const VectorIterator& b) {
        return a.index <=> b.index;
    }

  private:
    template <typename>
    friend class VectorIterator;

    Element* const* array = nullptr;  // the vector's array field
    int index = 0;
};

}  // namespace nuvik::collections
