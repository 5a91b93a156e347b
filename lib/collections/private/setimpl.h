// setimpl: the member definitions of Set<T>, its algebra by walks in step.
#pragma once

#include <bit>  // Required for: std::bit_width

#include "error.h"
#include "sequencetext.h"

// Keeps the members as the keys of an ordered map whose values are all true, so lookups, changes
// and the ordered walk are passed on to the map. Operations on two sets ask lookupsBeatAWalk
// whether to probe one set for the members of the other or to walk both in step. New results are
// appended in order to a chain, which ofChain hands to a fresh map. The compound assignments
// either change the map in place or build the result first and then swap its tree in.
template <typename T>
Set<T>::Set() = default;

template <typename T>
Set<T>::Set(std::initializer_list<T> members) {
    for (const T& member : members)
        add(member);
}

template <typename T>
Set<T>::Set(const Set& src) = default;

template <typename T>
Set<T>::~Set() = default;

template <typename T>
int Set<T>::size() const {
    return map.size();
}

template <typename T>
bool Set<T>::isEmpty() const {
    return map.isEmpty();
}

template <typename T>
void Set<T>::add(const T& v) {
    map.put(v, true);
}

template <typename T>
void Set<T>::remove(const T& v) {
    map.remove(v);
}

template <typename T>
void Set<T>::insert(const T& v) {
    add(v);
}

template <typename T>
void Set<T>::clear() {
    map.clear();
}

template <typename T>
bool Set<T>::contains(const T& v) const {
    return map.containsKey(v);
}

template <typename T>
T Set<T>::first() const {
    // An empty set has begin() equal to end(), with no member to read, so the check comes before
    // the dereference.
    if (isEmpty()) errorOutOfLine("first: Attempting to read the first element of an empty set");
    return *begin();
}

template <typename T>
bool Set<T>::isSubsetOf(const Set& other) const {
    // A larger set cannot fit into a smaller one, so no member needs to be read.
    if (size() > other.size()) return false;
    if (lookupsBeatAWalk(size(), other.size())) {
        for (const T& member : *this) {
            if (!other.contains(member)) return false;
        }
        return true;
    }
    // Both walks ascend in the same order, so theirs only moves forward. For {2, 5} against {1, 2,
    // 3, 5} it skips 1 and rests at 2, then skips 2 and 3 and rests at 5, giving true. If it rests
    // at something greater than member, member cannot come later.
    return map.withOrder([&](auto lessThan) {
        iterator theirs = other.begin();
        for (const T& member : *this) {
            while (theirs != other.end() && lessThan(*theirs, member))
                ++theirs;
            if (theirs == other.end() || lessThan(member, *theirs)) return false;
        }
        return true;
    });
}

template <typename T>
bool Set<T>::operator==(const Set& other) const {
    return map == other.map;
}

template <typename T>
Set<T> Set<T>::operator+(const Set& other) const {
    return merged<true, true, true>(*this, other);
}

template <typename T>
Set<T> Set<T>::operator+(const T& v) const {
    Set result = *this;
    result.add(v);
    return result;
}

template <typename T>
Set<T> Set<T>::operator*(const Set& other) const {
    // The walked set supplies the result and the other is only probed. Ten members against 1000
    // are looked up one by one; with the sizes reversed, the next line swaps the roles.
    if (lookupsBeatAWalk(size(), other.size())) return filtered<true>(*this, other);
    if (lookupsBeatAWalk(other.size(), size())) return filtered<true>(other, *this);
    return merged<false, true, false>(*this, other);
}

template <typename T>
Set<T> Set<T>::operator*(const T& v) const {
    Set result;
    if (contains(v)) result.add(v);
    return result;
}

template <typename T>
Set<T> Set<T>::operator-(const Set& other) const {
    // Only this direction is tried, since every member of this set must be visited anyway to
    // decide whether it stays.
    if (lookupsBeatAWalk(size(), other.size())) return filtered<false>(*this, other);
    return merged<true, false, false>(*this, other);
}

template <typename T>
Set<T> Set<T>::operator-(const T& v) const {
    Set result = *this;
    result.remove(v);
    return result;
}

template <typename T>
Set<T>& Set<T>::operator+=(const T& v) {
    add(v);
    return *this;
}

template <typename T>
Set<T>& Set<T>::operator+=(const Set& other) {
    if (lookupsBeatAWalk(other.size(), size())) {
        for (const T& member : other)  // adding members again changes no node, even of this set
            add(member);
    } else {
        // The union is complete before this set's tree is exchanged, so other may be this very
        // set.
        Set all = *this + other;
        map.swapTrees(all.map);
    }
    return *this;
}

template <typename T>
Set<T>& Set<T>::operator*=(const Set& other) {
    Set common = *this * other;
    map.swapTrees(common.map);
    return *this;
}

template <typename T>
Set<T>& Set<T>::operator*=(const T& v) {
    // v may be a member itself: it is copied before the old members go.
    Set alone = *this * v;
    map.swapTrees(alone.map);
    return *this;
}

template <typename T>
Set<T>& Set<T>::operator-=(const Set& other) {
    // Removing members from the map being walked would pull nodes from under the iterator, so
    // subtracting a set from itself is handled first.
    if (&other == this) {
        clear();
    } else if (lookupsBeatAWalk(other.size(), size())) {
        for (const T& member : other)
            remove(member);
    } else {
        Set rest = *this - other;
        map.swapTrees(rest.map);
    }
    return *this;
}

template <typename T>
Set<T>& Set<T>::operator-=(const T& v) {
    remove(v);
    return *this;
}

template <typename T>
Set<T>& Set<T>::operator=(const Set& src) {
    map = src.map;
    return *this;
}

template <typename T>
std::string Set<T>::toString() const {
    return nuvik::collections::textOf(*this);
}

template <typename T>
typename Set<T>::iterator Set<T>::begin() const {
    return map.keyWalk();
}

template <typename T>
typename Set<T>::iterator Set<T>::end() const {
    // A default-constructed iterator ends the walk of any set, which lets merged test both of its
    // walks against a single end.
    return iterator();
}

// The chain must already be in ascending order without duplicates, since nothing is sorted here;
// merged and filtered ensure it by walking ordered sets.
template <typename T>
Set<T> Set<T>::ofChain(Chain& chain) {
    Set result;
    result.map.adoptChain(chain);
    return result;
}

// The flags say whether to keep members found only in left, in both, or only in right. For {1, 3,
// 5} * {3, 4, 5}, with only keepBoth set, the walk drops 1, keeps 3, drops 4 and keeps 5.
template <typename T>
template <bool keepLeftOnly, bool keepBoth, bool keepRightOnly>
Set<T> Set<T>::merged(const Set& left, const Set& right) {
    return left.map.withOrder([&](auto lessThan) {
        Chain chain;
        iterator mine = left.begin(), theirs = right.begin();
        const iterator end;
        while (mine != end && theirs != end) {
            if (lessThan(*mine, *theirs)) {
                if (keepLeftOnly) chain.append(*mine, true);
                ++mine;
            } else if (lessThan(*theirs, *mine)) {
                if (keepRightOnly) chain.append(*theirs, true);
                ++theirs;
            } else {
                // Neither member is less than the other, so they count as equal: left's copy is
                // taken, and both walks advance so that it appears once.
                if (keepBoth) chain.append(*mine, true);
                ++mine;
                ++theirs;
            }
        }
        // At most one walk has members left, all greater than those already appended, so the chain
        // stays in order.
        for (; keepLeftOnly && mine != end; ++mine)
            chain.append(*mine, true);
        for (; keepRightOnly && theirs != end; ++theirs)
            chain.append(*theirs, true);
        return ofChain(chain);
    });
}

template <typename T>
template <bool keepFound>
Set<T> Set<T>::filtered(const Set& walked, const Set& probed) {
    Chain chain;
    for (const T& member : walked) {
        if (probed.contains(member) == keepFound) chain.append(member, true);
    }
    return ofChain(chain);
}

template <typename T>
bool Set<T>::lookupsBeatAWalk(int probes, int walked) {
    // A lookup descends about log2(walked) levels; a walk in step visits
    // every member of both sets once.
    long long lookupSteps = static_cast<long long>(probes) * std::bit_width(unsigned(walked));
    // Ten probes into 1000 members cost 10 * 10 = 100 against 1010, so lookups win; 500 probes
    // cost 5000 against 1500, so the walk wins. The product is a long long because 100 million
    // probes at 27 levels exceed a 32-bit int.
    return lookupSteps < static_cast<long long>(probes) + walked;
}

template <typename T>
std::ostream& operator<<(std::ostream& out, const Set<T>& set) {
    return nuvik::collections::writeSequence(out, set.begin(), set.end());
}
