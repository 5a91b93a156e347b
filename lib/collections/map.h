// map: Map<K, V>, an ordered map kept as a height-balanced (AVL) tree.
#pragma once

#include <cstddef>           // Required for: std::ptrdiff_t
#include <functional>        // Required for: std::less
#include <initializer_list>  // Required for: the constructor from a list of pairs
#include <iterator>          // Required for: std::forward_iterator_tag
#include <ostream>
#include <string>
#include <utility>  // Required for: std::pair

#include "private/collectioncheck.h"
#include "private/collectiontext.h"
#include "vector.h"

struct MapInspector;

namespace nuvik::collections {

/// The height of the tallest AVL tree of `nodes` nodes: the sparsest tree of
/// height h holds as many nodes as those of heights h - 1 and h - 2 and one more.
constexpr int tallestAvlHeight(long long nodes) {
    long long shorter = 0;  // nodes of the sparsest tree one level lower
    long long sparsest = 1;
    int height = 1;
    while (sparsest + shorter + 1 <= nodes) {
        long long taller = sparsest + shorter + 1;
        shorter = sparsest;
        sparsest = taller;
        height++;
    }
    return nodes == 0 ? 0 : height;
}

}  // namespace nuvik::collections

/**
 * An ordered map from keys to values, kept as an AVL tree. The key order
 * comes from a `Comparator` the map owns; by default it is `std::less<K>`.
 * Keys are unique. References from `operator[]` stay valid until their key
 * is removed or the map is cleared, assigned or destroyed.
 *
 * Range-for and `FOR_EACH` walk the keys in ascending order:
 *
 *     for (std::string word : counts) cout << word << " " << counts[word] << endl;
 */
template <typename K, typename V>
class Map {
  private:
    struct BSTNode;

  public:
    /// Orders the keys of a map.
    class Comparator {
      public:
        /// Comparators are owned and deleted through this base.
        virtual ~Comparator() = default;

        /// True when `a` orders before `b`.
        virtual bool lessThan(const K& a, const K& b) = 0;

        /// A new comparator that orders the same way, owned by the caller.
        virtual Comparator* clone() = 0;
    };

    /// A comparator that answers with the function object `F`.
    template <typename F>
    class TemplateComparator : public Comparator {
      public:
        /// A comparator using `function`.
        explicit TemplateComparator(F function = F());

        /// The function object's answer for (a, b).
        bool lessThan(const K& a, const K& b) override;

        /// A new comparator made from a default `F`.
        Comparator* clone() override;

      private:
        F fn;
    };

    /**
     * Walks the keys in ascending order, each step O(1) amortised. It keeps
     * the path from the root to its key inside itself (an AVL tree of any
     * size an `int` counts is at most 44 high), so walking allocates nothing.
     * Valid until the map changes.
     */
    class iterator {
      public:
        /// A forward iterator over constant keys.
        using iterator_category = std::forward_iterator_tag;
        /// The key type.
        using value_type = K;
        /// The distance between two positions.
        using difference_type = std::ptrdiff_t;
        /// A pointer to a constant key.
        using pointer = const K*;
        /// A reference to a constant key.
        using reference = const K&;

        /// The position past the last key.
        iterator();

        /// A copy of `other`'s position.
        iterator(const iterator& other);

        /// Takes `other`'s position.
        iterator& operator=(const iterator& other);

        /// The key at the current position.
        const K& operator*() const;

        /// The key at the current position, for member access.
        const K* operator->() const;

        /// Moves to the next key.
        iterator& operator++();

        /// Moves to the next key and returns the position before the move.
        iterator operator++(int);

        /// Equal when both stand at the same key, or both past the end.
        bool operator==(const iterator& other) const;

      private:
        friend class Map;

        explicit iterator(const Map* map);
        void descendLeftFrom(const BSTNode* t);
        const BSTNode* node() const;

        static constexpr int kMaxDepth = nuvik::collections::tallestAvlHeight(0x7fffffff);

        // path[0] is the root side; path[depth - 1] holds the current key. Only
        // the first `depth` entries are ever read or copied.
        const BSTNode* path[kMaxDepth];
        int depth;
        // The walked map's count of shape changes, and its value at the start.
        const unsigned* shapeChanges = nullptr;
        unsigned shapeChangesAtStart = 0;
    };

    /// The same walk: the keys cannot be changed through an iterator.
    using const_iterator = iterator;

    /// An empty map ordered by `std::less<K>`.
    Map();

    /// A map holding each (key, value) pair of `entries`, as `put` would
    /// store them one after the other (a key given twice keeps its last
    /// value): `Map<std::string, int> m = {{"a", 1}, {"b", 2}};`
    Map(std::initializer_list<std::pair<K, V>> entries);

    /// A deep copy of `src`, with a clone of its comparator.
    Map(const Map& src);

    /// Replaces the contents and comparator by deep copies of `src`'s.
    Map& operator=(const Map& src);

    /// Deletes the comparator, then every node.
    ~Map();

    /// The number of keys.
    int size() const;

    /// True when the map holds no key.
    bool isEmpty() const;

    /// True when `key` is in the map.
    bool containsKey(const K& key) const;

    /// A copy of the value stored under `key`, or a value-initialised `V` (0,
    /// false, an empty string) when the key is absent; the map is unchanged.
    V get(const K& key) const;

    /// The value stored under `key`, inserting a value-initialised one first
    /// when the key is absent.
    V& operator[](const K& key);

    /// Stores a copy of `value` under `key`, replacing any old value.
    void put(const K& key, const V& value);

    /// Removes `key` and its value; nothing happens when the key is absent.
    /// The tree stays balanced.
    void remove(const K& key);

    /// Removes every key; the comparator stays.
    void clear();

    /// The keys in ascending order.
    Vector<K> keys() const;

    /// The values in the order of their keys.
    Vector<V> values() const;

    /// True when both maps hold the same keys with equal (`==`) values.
    bool operator==(const Map& other) const;

    /// The text `operator<<` writes, such as `{"a":1, "b":2}`.
    std::string toString() const;

    /// A walk from the smallest key.
    iterator begin() const;

    /// The position past the largest key.
    iterator end() const;

  private:
#include "private/mappriv.h"
};

/**
 * Writes `map` as its key:value pairs in key order, such as `{"a":1, "b":2}`;
 * strings and characters as C++ literals, nested collections nested.
 */
template <typename K, typename V>
std::ostream& operator<<(std::ostream& out, const Map<K, V>& map);

#include "private/mapimpl.h"
