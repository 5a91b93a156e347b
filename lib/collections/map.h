// map: Map<K, V>, an ordered map kept as a height-balanced (AVL) tree.
#pragma once

#include <cstddef>           // Required for: std::ptrdiff_t
#include <functional>        // Required for: std::less
#include <initializer_list>  // Required for: the constructor from a list of pairs
#include <iterator>          // Required for: std::forward_iterator_tag
#include <memory>            // Required for: the map an entry walk keeps
#include <optional>          // Required for: the entry an entry walk shows
#include <ostream>
#include <string>
#include <tuple>        // Required for: std::tuple_size, refused on a walked key
#include <type_traits>  // Required for: std::conditional_t
#include <utility>      // Required for: std::pair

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

/**
 * A key as a walk over a Map gives it: a class key is derived from, so its
 * members and operators work as on the key itself. It is a type of the
 * library's own so that a structured binding over the walk (which gives keys,
 * not pairs) fails with a message that says what to write instead.
 */
template <typename K>
class MapKey : public K {
  public:
    /// A value-initialised key.
    MapKey() = default;

    /// A copy of `key`.
    MapKey(const K& key) : K(key) {}

    /// Takes `key`'s contents.
    MapKey(K&& key) : K(std::move(key)) {}

    /// Assigning as to the key itself (`walked = "other"` for a string key).
    using K::operator=;
};

/// How a map stores and a walk shows a key: as a `MapKey` when it is a class
/// that can be derived from, else as itself.
template <typename K>
using WalkedKey = std::conditional_t<std::is_class_v<K> && !std::is_final_v<K>, MapKey<K>, K>;

/// False for every type, so that a static_assert fires only when instantiated.
template <typename>
inline constexpr bool kNeverTrue = false;

}  // namespace nuvik::collections

namespace nuvik::collections {

/// Keys a structured binding takes apart by themselves: aggregates (`coord`,
/// split into its members) and keys with a tuple protocol (`std::pair`).
template <typename K>
concept DecomposableKey = std::is_aggregate_v<K> || requires {
    std::tuple_size<K>::value;
};

}  // namespace nuvik::collections

/// @cond
// A walk over a Map gives keys alone: `for (auto& [key, value] : map)` says so,
// in place of the compiler's account of the key type's private members. Keys
// that split by themselves still do (`for (auto [row, col] : coordMap)`).
namespace std {
template <typename K>
requires requires {
    std::tuple_size<K>::value;
}
struct tuple_size<nuvik::collections::MapKey<K>> : tuple_size<K> {};

template <std::size_t I, typename K>
requires requires {
    std::tuple_size<K>::value;
}
struct tuple_element<I, nuvik::collections::MapKey<K>> : tuple_element<I, K> {};

template <typename K>
requires(!nuvik::collections::DecomposableKey<K>) struct tuple_size<nuvik::collections::MapKey<K>> {
    static_assert(nuvik::collections::kNeverTrue<K>,
                  "a walk over a Map gives its keys alone; for each key with its value write "
                  "for (const auto& [key, value] : map.entries())");
    // No parts, so the compiler adds one line, not a list of every get it tried.
    static constexpr std::size_t value = 0;
};
}  // namespace std
/// @endcond

/**
 * An ordered map from keys to values, kept as an AVL tree. The key order
 * comes from a `Comparator` the map owns; by default it is `std::less<K>`.
 * Keys are unique. References from `operator[]` stay valid until their key
 * is removed or the map is cleared, assigned or destroyed.
 *
 * Range-for and `FOR_EACH` walk the keys in ascending order, and `entries()`
 * walks each key with its value:
 *
 *     for (std::string word : counts) cout << word << " " << counts[word] << endl;
 *     for (const auto& [word, count] : counts.entries()) cout << word << " " << count << endl;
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
     * Walks the keys in ascending order, each step O(1) amortised, showing
     * each as a `const Shown&`. It keeps the path from the root to its key
     * inside itself (an AVL tree of any size an `int` counts is at most 44
     * high), so walking allocates nothing. Valid until the map changes.
     */
    template <typename Shown>
    class Walk {
      public:
        /// A forward iterator over constant keys.
        using iterator_category = std::forward_iterator_tag;
        /// The key type.
        using value_type = K;
        /// The distance between two positions.
        using difference_type = std::ptrdiff_t;
        /// A pointer to a constant key.
        using pointer = const Shown*;
        /// A reference to a constant key.
        using reference = const Shown&;

        /// The position past the last key.
        Walk();

        /// A copy of `other`'s position.
        Walk(const Walk& other);

        /// Takes `other`'s position.
        Walk& operator=(const Walk& other);

        /// The key at the current position.
        const Shown& operator*() const;

        /// The key at the current position, for member access.
        const Shown* operator->() const;

        /// Moves to the next key.
        Walk& operator++();

        /// Moves to the next key and returns the position before the move.
        Walk operator++(int);

        /// Equal when both stand at the same key, or both past the end.
        bool operator==(const Walk& other) const;

      private:
        friend class Map;

        explicit Walk(const Map* map);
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

    /// The walk of range-for and `FOR_EACH`: the keys, each as a `MapKey`
    /// when it is a class (a string, say), else as itself.
    using iterator = Walk<nuvik::collections::WalkedKey<K>>;

    /// One key with its value, as a walk over `entries()` gives them: the map's
    /// own, so a change to `value` changes the map (also through a copy of
    /// the entry, `auto [key, value]`). `Value` is `V`, or `const V` for a
    /// constant map.
    template <typename Value>
    struct Entry {
        /// The key.
        const K& key;
        /// The value stored under it.
        Value& value;
    };

    /// The keys in ascending order, each with its value. Valid until a key is
    /// added or removed.
    template <typename Value>
    class EntryWalk {
      public:
        /// An input iterator: the entry is made afresh at each position.
        using iterator_category = std::input_iterator_tag;
        /// One key with its value.
        using value_type = Entry<Value>;
        /// The distance between two positions.
        using difference_type = std::ptrdiff_t;

        /// The position of `other`.
        EntryWalk(const EntryWalk& other) : keys(other.keys) {}

        /// Takes `other`'s position.
        EntryWalk& operator=(const EntryWalk& other);

        /// The entry at the current position: an lvalue, so that
        /// `auto& [key, value]` binds to it as to a standard map's pair.
        Entry<Value>& operator*() const;

        /// The entry at the current position, for member access.
        Entry<Value>* operator->() const { return &**this; }

        /// Moves to the next key.
        EntryWalk& operator++();

        /// Equal when both stand at the same key, or both past the end.
        bool operator==(const EntryWalk& other) const { return keys == other.keys; }

      private:
        friend class Map;
        explicit EntryWalk(Walk<K> at) : keys(at) {}
        Walk<K> keys;
        // The entry last shown, made by operator*: its references cannot be
        // reseated, so each position makes its own.
        mutable std::optional<Entry<Value>> shown;
    };

    /// What `entries()` gives: a range for range-for.
    template <typename Value>
    class Entries {
      public:
        /// The entry of the smallest key.
        EntryWalk<Value> begin() const { return EntryWalk<Value>(Walk<K>(map)); }
        /// The position past the largest key.
        EntryWalk<Value> end() const { return EntryWalk<Value>(Walk<K>()); }

      private:
        friend class Map;
        explicit Entries(const Map* walked) : map(walked) {}
        // The entries of a map that ends with the statement (`makeMap().entries()`):
        // a range-for keeps only the range alive, so the range keeps the tree.
        explicit Entries(std::unique_ptr<Map> owned) : map(owned.get()), held(std::move(owned)) {}
        const Map* map;
        std::unique_ptr<Map> held;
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

    /// Each key in ascending order with its value, which can be changed:
    /// `for (auto& [name, score] : scores.entries()) score += 10;`
    Entries<V> entries() &;

    /// Each key in ascending order with its value, for reading.
    Entries<const V> entries() const&;

    /// The entries of a map that ends with the statement, such as one a
    /// function returned: the walk keeps its keys and values until it ends.
    Entries<V> entries() &&;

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
