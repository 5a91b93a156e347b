// map-inspector: reads the shape of the AVL tree inside a Map or a Set.
#pragma once

#include <algorithm>
#include <vector>

#include "map.h"
#include "set.h"

/// Befriended by Map and Set; only the tests and fuzzers define it.
struct MapInspector {
    /// The map that holds a set's members as its keys.
    template <typename T>
    static const Map<T, bool>& mapOf(const Set<T>& s) {
        return s.map;
    }

    /// The tree's height (0 when empty), or -1 when some node's balance factor
    /// is outside -1..+1 or differs from the height difference of its subtrees.
    template <typename K, typename V>
    static int checkedHeight(const Map<K, V>& map) {
        return checkedHeight<K, V>(map.root);
    }

    /// The keys in pre-order (node, left, right), which fixes the shape.
    template <typename K, typename V>
    static std::vector<K> preorderKeys(const Map<K, V>& map) {
        std::vector<K> keys;
        appendPreorder<K, V>(map.root, keys);
        return keys;
    }

    /// The keys in order (left, node, right), read from the tree itself.
    template <typename K, typename V>
    static std::vector<K> inorderKeys(const Map<K, V>& map) {
        std::vector<K> keys;
        appendInorder<K, V>(map.root, keys);
        return keys;
    }

    /// The balance factors in the same pre-order.
    template <typename K, typename V>
    static std::vector<int> preorderBalance(const Map<K, V>& map) {
        std::vector<int> factors;
        appendBalance<K, V>(map.root, factors);
        return factors;
    }

  private:
    template <typename K, typename V>
    static int checkedHeight(const typename Map<K, V>::BSTNode* t) {
        if (t == nullptr) return 0;
        int left = checkedHeight<K, V>(t->left);
        int right = checkedHeight<K, V>(t->right);
        if (left < 0 || right < 0 || t->bf != right - left || t->bf < -1 || t->bf > 1) return -1;
        return 1 + std::max(left, right);
    }

    template <typename K, typename V>
    static void appendPreorder(const typename Map<K, V>::BSTNode* t, std::vector<K>& keys) {
        if (t == nullptr) return;
        keys.push_back(t->key);
        appendPreorder<K, V>(t->left, keys);
        appendPreorder<K, V>(t->right, keys);
    }

    template <typename K, typename V>
    static void appendInorder(const typename Map<K, V>::BSTNode* t, std::vector<K>& keys) {
        if (t == nullptr) return;
        appendInorder<K, V>(t->left, keys);
        keys.push_back(t->key);
        appendInorder<K, V>(t->right, keys);
    }

    template <typename K, typename V>
    static void appendBalance(const typename Map<K, V>::BSTNode* t, std::vector<int>& factors) {
        if (t == nullptr) return;
        factors.push_back(t->bf);
        appendBalance<K, V>(t->left, factors);
        appendBalance<K, V>(t->right, factors);
    }
};
