// stack: Stack<T>, last in, first out, on a Vector.
#pragma once

#include "vector.h"

/// A last-in, first-out collection; the top is the last element of a Vector.
template <typename T>
class Stack {
  public:
    /// An empty stack.
    Stack();

    /// Destroys the elements.
    ~Stack();

    /// The number of elements.
    int size() const;

    /// True when there are no elements.
    bool isEmpty() const;

    /// Puts `value` on top.
    void push(T value);

    /// Removes the top element and returns it; an empty stack reports
    /// "pop: Attempting to pop an empty stack".
    T pop();

  private:
    Vector<T> elements;

    friend struct CollectionInspector;
};

#include "private/stackimpl.h"
