// mapimpl: the member definitions of Map<K, V>, and MapInspector for checks.
#pragma once

#include <algorithm>
#include <vector>

template <typename K, typename V>
template <typename F>
Map<K, V>::TemplateComparator<F>::TemplateComparator(F function) : fn(function) {}

template <typename K, typename V>
template <typename F>
bool Map<K, V>::TemplateComparator<F>::lessThan(const K& a, const K& b) {
    return fn(a, b);
}

template <typename K, typename V>
template <typename F>
typename Map<K, V>::Comparator* Map<K, V>::TemplateComparator<F>::clone() {
    return new TemplateComparator<F>();
}

template <typename K, typename V>
Map<K, V>::Map() : root(nullptr), nodeCount(0), cmpp(new TemplateComparator<std::less<K>>()) {}

template <typename K, typename V>
Map<K, V>::Map(const Map& src) : root(nullptr), nodeCount(0), cmpp(nullptr) {
    copyInternalData(src);
}

template <typename K, typename V>
Map<K, V>& Map<K, V>::operator=(const Map& src) {
    if (this != &src) {
        clear();
        copyInternalData(src);
    }
    return *this;
}

template <typename K, typename V>
Map<K, V>::~Map() {
    delete cmpp;
    deleteTree(root);
}

template <typename K, typename V>
int Map<K, V>::size() const {
    return nodeCount;
}

template <typename K, typename V>
bool Map<K, V>::isEmpty() const {
    return nodeCount == 0;
}

template <typename K, typename V>
bool Map<K, V>::containsKey(const K& key) const {
    return findNode(root, key) != nullptr;
}

template <typename K, typename V>
V& Map<K, V>::operator[](const K& key) {
    bool heightFlag;
    return *addNode(root, key, heightFlag);
}

template <typename K, typename V>
void Map<K, V>::put(const K& key, const V& value) {
    // The copy comes first: value may refer into this map.
    V copy = value;
    bool heightFlag;
    *addNode(root, key, heightFlag) = copy;
}

template <typename K, typename V>
void Map<K, V>::clear() {
    deleteTree(root);
    root = nullptr;
    nodeCount = 0;
}

template <typename K, typename V>
V* Map<K, V>::findNode(BSTNode* t, const K& key) const {
    if (t == nullptr) return nullptr;
    int c = compareKeys(key, t->key);
    if (c == 0) return &t->value;
    return c < 0 ? findNode(t->left, key) : findNode(t->right, key);
}

template <typename K, typename V>
int Map<K, V>::compareKeys(const K& a, const K& b) const {
    if (cmpp->lessThan(a, b)) return -1;
    if (cmpp->lessThan(b, a)) return +1;
    return 0;
}

template <typename K, typename V>
V* Map<K, V>::addNode(BSTNode*& t, const K& key, bool& heightFlag) {
    heightFlag = false;
    if (t == nullptr) {
        t = new BSTNode{key, V(), nullptr, nullptr, 0};
        heightFlag = true;
        nodeCount++;
        return &t->value;
    }
    int c = compareKeys(key, t->key);
    if (c == 0) return &t->value;
    V* found = c < 0 ? addNode(t->left, key, heightFlag) : addNode(t->right, key, heightFlag);
    int delta = heightFlag ? (c < 0 ? -1 : +1) : 0;
    updateBF(t, delta);
    heightFlag = delta != 0 && t->bf != 0;
    return found;
}

template <typename K, typename V>
void Map<K, V>::updateBF(BSTNode*& t, int delta) {
    t->bf += delta;
    if (t->bf < -1) {
        fixLeftImbalance(t);
    } else if (t->bf > +1) {
        fixRightImbalance(t);
    }
}

template <typename K, typename V>
void Map<K, V>::fixLeftImbalance(BSTNode*& t) {
    BSTNode* child = t->left;
    if (child->bf == +1) {
        int g = child->right->bf;
        rotateLeft(t->left);
        rotateRight(t);
        t->bf = 0;
        t->left->bf = g == +1 ? -1 : 0;
        t->right->bf = g == -1 ? +1 : 0;
    } else if (child->bf == 0) {
        rotateRight(t);
        t->bf = +1;
        t->right->bf = -1;
    } else {
        rotateRight(t);
        t->bf = 0;
        t->right->bf = 0;
    }
}

template <typename K, typename V>
void Map<K, V>::fixRightImbalance(BSTNode*& t) {
    BSTNode* child = t->right;
    if (child->bf == -1) {
        int g = child->left->bf;
        rotateRight(t->right);
        rotateLeft(t);
        t->bf = 0;
        t->left->bf = g == +1 ? -1 : 0;
        t->right->bf = g == -1 ? +1 : 0;
    } else if (child->bf == 0) {
        rotateLeft(t);
        t->bf = -1;
        t->left->bf = +1;
    } else {
        rotateLeft(t);
        t->bf = 0;
        t->left->bf = 0;
    }
}

template <typename K, typename V>
void Map<K, V>::rotateLeft(BSTNode*& t) {
    BSTNode* child = t->right;
    t->right = child->left;
    child->left = t;
    t = child;
}

template <typename K, typename V>
void Map<K, V>::rotateRight(BSTNode*& t) {
    BSTNode* child = t->left;
    t->left = child->right;
    child->right = t;
    t = child;
}

template <typename K, typename V>
void Map<K, V>::deleteTree(BSTNode* t) {
    if (t == nullptr) return;
    deleteTree(t->left);
    deleteTree(t->right);
    delete t;
}

template <typename K, typename V>
typename Map<K, V>::BSTNode* Map<K, V>::copyTree(BSTNode* t) {
    if (t == nullptr) return nullptr;
    return new BSTNode{t->key, t->value, copyTree(t->left), copyTree(t->right), t->bf};
}

template <typename K, typename V>
void Map<K, V>::copyInternalData(const Map& src) {
    root = copyTree(src.root);
    nodeCount = src.nodeCount;
    delete cmpp;
    cmpp = src.cmpp != nullptr ? src.cmpp->clone() : nullptr;
}

/**
 * Reads the shape of a map's tree, for tests and fuzzers; not for programs.
 */
struct MapInspector {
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
    static void appendBalance(const typename Map<K, V>::BSTNode* t, std::vector<int>& factors) {
        if (t == nullptr) return;
        factors.push_back(t->bf);
        appendBalance<K, V>(t->left, factors);
        appendBalance<K, V>(t->right, factors);
    }
};
