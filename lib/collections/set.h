// set: Set<T>, an ordered set kept as the keys of a Map<T, bool>.
#pragma once

#include "map.h"

/// A set of values, ordered by `std::less<T>` and kept as the keys of a map.
template <typename T>
class Set {
  public:
    /// An empty set.
    Set();

    /// Destroys the members.
    ~Set();

    /// The number of members.
    int size() const;

    /// True when the set has no member.
    bool isEmpty() const;

    /// Adds `v`; adding a member again changes nothing.
    void add(const T& v);

    /// True when `v` is a member.
    bool contains(const T& v) const;

    /// Adds `v` and returns this set.
    Set& operator+=(const T& v);

    /// Replaces the members by a copy of `src`'s.
    Set& operator=(const Set& src);

    /// A copy of `src`.
    Set(const Set& src);

  private:
    Map<T, bool> map;

    friend struct CollectionInspector;
};

#include "private/setimpl.h"
