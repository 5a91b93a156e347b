// map: Map<K, V>, an ordered map kept as a height-balanced (AVL) tree.
#pragma once

#include <functional>

struct MapInspector;

/**
 * An ordered map from keys to values, kept as an AVL tree. The key order
 * comes from a `Comparator` the map owns; by default it is `std::less<K>`.
 * Keys are unique. References from `operator[]` stay valid until the map is
 * cleared, assigned or destroyed.
 */
template <typename K, typename V>
class Map {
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

    /// An empty map ordered by `std::less<K>`.
    Map();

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

    /// The value stored under `key`, inserting a value-initialised one first
    /// when the key is absent.
    V& operator[](const K& key);

    /// Stores a copy of `value` under `key`, replacing any old value.
    void put(const K& key, const V& value);

    /// Removes every key; the comparator stays.
    void clear();

  private:
#include "private/mappriv.h"
};

#include "private/mapimpl.h"
