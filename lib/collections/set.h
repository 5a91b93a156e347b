// set: Set<T>, an ordered set kept as the keys of a Map<T, bool>.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>

#include "map.h"

/**
 * A set of values, ordered by `std::less<T>` and kept as the keys of a map.
 *
 * Range-for and `FOR_EACH` walk the members in ascending order. Union `+`,
 * intersection `*` and difference `-` take a set or a single value on the
 * right; between two sets they cost time linear in the two sizes, or less
 * when one set is much smaller than the other.
 */
template <typename T>
class Set {
  public:
    /// Walks the members in ascending order; they cannot be changed through it.
    using iterator = typename Map<T, bool>::KeyWalk;

    /// The same walk.
    using const_iterator = iterator;

    /// An empty set.
    Set();

    /// A set of the members of `members`, each once: `Set<int> s = {1, 2};`
    Set(std::initializer_list<T> members);

    /// Destroys the members.
    ~Set();

    /// The number of members.
    int size() const;

    /// True when the set has no member.
    bool isEmpty() const;

    /// Adds `v`; adding a member again changes nothing.
    void add(const T& v);

    /// Adds `v`: an alias of `add` under the standard library's name.
    void insert(const T& v);

    /// Removes `v`; nothing happens when it is not a member.
    void remove(const T& v);

    /// Removes every member.
    void clear();

    /// True when `v` is a member.
    bool contains(const T& v) const;

    /// The smallest member. An empty set reports "first: Attempting to read
    /// the first element of an empty set".
    T first() const;

    /// True when every member of this set is a member of `other`.
    bool isSubsetOf(const Set& other) const;

    /// True when both sets have the same members.
    bool operator==(const Set& other) const;

    /// The members of either set.
    Set operator+(const Set& other) const;

    /// This set with `v` added.
    Set operator+(const T& v) const;

    /// The members of both sets.
    Set operator*(const Set& other) const;

    /// `v` alone when it is a member, otherwise an empty set.
    Set operator*(const T& v) const;

    /// The members of this set that are not in `other`.
    Set operator-(const Set& other) const;

    /// This set without `v`.
    Set operator-(const T& v) const;

    /// Adds `v` and returns this set.
    Set& operator+=(const T& v);

    /// Adds every member of `other` and returns this set.
    Set& operator+=(const Set& other);

    /// Keeps only the members `other` has, and returns this set.
    Set& operator*=(const Set& other);

    /// Keeps `v` alone when it is a member (otherwise nothing), and returns this set.
    Set& operator*=(const T& v);

    /// Removes every member of `other` and returns this set.
    Set& operator-=(const Set& other);

    /// Removes `v` and returns this set.
    Set& operator-=(const T& v);

    /// Replaces the members by a copy of `src`'s.
    Set& operator=(const Set& src);

    /// A copy of `src`.
    Set(const Set& src);

    /// The text `operator<<` writes, such as `{1, 2, 3}`.
    std::string toString() const;

    /// A walk from the smallest member.
    iterator begin() const;

    /// The position past the largest member.
    iterator end() const;

  private:
    Map<T, bool> map;

    using Chain = typename Map<T, bool>::NodeChain;

    // The set of `chain`'s members, which come in ascending order.
    static Set ofChain(Chain& chain);

    // One walk through both sets in step, keeping the members found only in
    // the left, in both and only in the right as the three flags say.
    template <bool keepLeftOnly, bool keepBoth, bool keepRightOnly>
    static Set merged(const Set& left, const Set& right);

    // The members of `walked` that `probed` contains (keepFound) or lacks.
    template <bool keepFound>
    static Set filtered(const Set& walked, const Set& probed);

    // True when looking each of `probes` values up in a set of `walked`
    // members costs less than walking the two in step.
    static bool lookupsBeatAWalk(int probes, int walked);

    friend struct MapInspector;
    friend struct CollectionInspector;
};

/// Writes `set` as its members in ascending order, such as `{1, 2, 3}`;
/// strings and characters as C++ literals, nested collections nested.
template <typename T>
std::ostream& operator<<(std::ostream& out, const Set<T>& set);

#include "private/setimpl.h"
