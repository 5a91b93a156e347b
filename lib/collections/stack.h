// stack: Stack<T>, last in, first out, on a Vector.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>

#include "private/sequencetext.h"
#include "vector.h"

/**
 * A last-in, first-out collection; the top is the last element of a Vector.
 * Walking a stack (range-for, `FOR_EACH`) reads it from the bottom to the
 * top, the order in which it prints, and changes nothing.
 */
template <typename T>
class Stack {
  public:
    /// The element type.
    using value_type = T;
    /// Reads the elements from the bottom to the top.
    using const_iterator = typename Vector<T>::const_iterator;
    /// A stack is walked for reading only.
    using iterator = const_iterator;

    /// An empty stack.
    Stack();

    /// A stack of the listed elements pushed in order, so the last is the top:
    /// `Stack<int> s = {1, 2, 3};` pops 3 first.
    Stack(std::initializer_list<T> values);

    /// Destroys the elements.
    ~Stack();

    /// The number of elements.
    int size() const;

    /// True when there are no elements.
    bool isEmpty() const;

    /// Puts `value` on top (the standard library's name too).
    void push(T value);

    /// Removes the top element and returns it (the standard library's name
    /// too, where it returns nothing); an empty stack reports
    /// "pop: Attempting to pop an empty stack".
    T pop();

    /// A copy of the top element, which stays; an empty stack reports
    /// "peek: Attempting to peek at an empty stack".
    T peek() const;

    /// The top element, which stays: an alias of `peek` under the standard
    /// library's name, by reference. An empty stack reports "top: Attempting
    /// to read the top of an empty stack".
    T& top();

    /// The top element, for reading; checked as the writable form.
    const T& top() const;

    /// Removes every element.
    void clear();

    /// True when both hold equal elements in the same order (`!=` is its negation).
    bool operator==(const Stack& other) const;

    /// The text `operator<<` writes, such as "{1, 2, 3}" with 3 on top.
    std::string toString() const;

    /// Writes the elements from the bottom to the top, as "{1, 2, 3}" when 3 is on top.
    friend std::ostream& operator<<(std::ostream& out, const Stack& s) {
        return nuvik::collections::writeSequence(out, s.begin(), s.end());
    }

    /// The bottom element.
    const_iterator begin() const;

    /// Past the top element.
    const_iterator end() const;

  private:
    Vector<T> elements;

    friend struct CollectionInspector;
};

#include "private/stackimpl.h"
