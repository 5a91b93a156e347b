// mapimpl: the member definitions of Map<K, V> and its iterator.
#pragma once

#include <algorithm>
#include <typeinfo>

// Keeps the keys in a height-balanced binary search tree whose nodes store right height minus left
// height; insertion and removal bring that back to -1, 0 or +1 while the recursion returns. Lookup
// and removal take the key order from withOrder, insertion from compareKeys, and both rest on the
// comparator in cmpp. A walk holds a stack of node pointers into the tree, so changes of shape
// raise shapeChanges, which the walk checks before it advances. A sorted chain of nodes can also
// become a whole tree without any comparisons.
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
Map<K, V>::Map(std::initializer_list<std::pair<K, V>> pairs) : Map() {
    // A repeated key keeps its last value: {1, a} followed by {1, b} leaves one entry holding b.
    for (const auto& [key, value] : pairs)
        put(key, value);
}

// cmpp starts as null because copyInternalData deletes the current comparator before it stores the
// clone.
template <typename K, typename V>
Map<K, V>::Map(const Map& src) : root(nullptr), nodeCount(0), cmpp(nullptr) {
    copyInternalData(src);
}

template <typename K, typename V>
Map<K, V>& Map<K, V>::operator=(const Map& src) {
    // On self-assignment, clear() would destroy the tree that is about to be copied.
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

// A missing key yields V() and adds nothing, unlike operator[].
template <typename K, typename V>
V Map<K, V>::get(const K& key) const {
    const V* found = findNode(root, key);
    return found != nullptr ? *found : V();
}

// A missing key is inserted with V(), so even a read through this operator can grow the map and
// end a walk in progress. The reference stays good while other keys come and go, because
// rebalancing relinks nodes and does not move their values.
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
    ++shapeChanges;
    deleteTree(root);
    root = nullptr;
    nodeCount = 0;
}

template <typename K, typename V>
void Map<K, V>::remove(const K& key) {
    // The result of removeNode is dropped: the root has no parent whose balance would need
    // adjusting.
    withOrder([&](auto lessThan) { removeNode(root, key, lessThan); });
}

template <typename K, typename V>
Vector<K> Map<K, V>::keys() const {
    Vector<K> result;
    for (const K& key : *this)
        result.add(key);
    return result;
}

// Values come in key order, so index i here matches index i of keys().
template <typename K, typename V>
Vector<V> Map<K, V>::values() const {
    Vector<V> result;
    for (iterator it = begin(); it != end(); ++it)
        result.add(it.node()->value);
    return result;
}

template <typename K, typename V>
bool Map<K, V>::operator==(const Map& other) const {
    // Equal counts let the loop test only one of the two walks for its end.
    if (nodeCount != other.nodeCount) return false;
    for (iterator mine = begin(), theirs = other.begin(); mine != end(); ++mine, ++theirs) {
        // Keys match when this map's order puts neither before the other; values are compared with
        // ==.
        if (compareKeys(*mine, *theirs) != 0 || !(mine.node()->value == theirs.node()->value)) {
            return false;
        }
    }
    return true;
}

template <typename K, typename V>
std::string Map<K, V>::toString() const {
    return nuvik::collections::textOf(*this);
}

template <typename K, typename V>
typename Map<K, V>::iterator Map<K, V>::begin() const {
    return iterator(this);
}

template <typename K, typename V>
typename Map<K, V>::iterator Map<K, V>::end() const {
    return iterator();
}

template <typename K, typename V>
std::ostream& operator<<(std::ostream& out, const Map<K, V>& map) {
    map.writeEntries(out);
    return out;
}

template <typename K, typename V>
void Map<K, V>::writeEntries(std::ostream& out) const {
    out << '{';
    const char* separator = "";
    for (iterator it = begin(); it != end(); ++it) {
        out << separator;
        nuvik::collections::writeElement(out, static_cast<const K&>(it.node()->key));
        out << ':';
        nuvik::collections::writeElement(out, it.node()->value);
        separator = ", ";
    }
    out << '}';
}

template <typename K, typename V>
V* Map<K, V>::findNode(BSTNode* t, const K& key) const {
    // The return type is spelled out because the body returns both nullptr and a V*, which could
    // not be deduced together. With 20 above 10 and 30, a search for 15 keeps 20 as candidate,
    // goes left to 10, then right to nothing; 15 orders before 20, so the key is absent. A search
    // for 20 takes the same path and finds it.
    return withOrder([&](auto lessThan) -> V* {
        // One comparison a level: the search keeps the last node not below
        // the key, which holds it when neither orders before the other.
        BSTNode* candidate = nullptr;
        for (BSTNode* at = t; at != nullptr;) {
            if (lessThan(at->key, key)) {
                at = at->right;
            } else {
                candidate = at;
                at = at->left;
            }
        }
        if (candidate == nullptr || lessThan(key, candidate->key)) return nullptr;
        return &candidate->value;
    });
}

// Both returns must deduce the same type, so a search has to give one result type whichever
// function object it receives.
template <typename K, typename V>
template <typename Search>
decltype(auto) Map<K, V>::withOrder(Search search) const {
    // Every map orders by the default comparator (no constructor takes
    // another), whose answer the compiler can inline when it knows the type.
    if (typeid(*cmpp) == typeid(TemplateComparator<std::less<K>>)) return search(std::less<K>());
    return search([this](const K& a, const K& b) { return cmpp->lessThan(a, b); });
}

template <typename K, typename V>
int Map<K, V>::compareKeys(const K& a, const K& b) const {
    if (cmpp->lessThan(a, b)) return -1;
    if (cmpp->lessThan(b, a)) return +1;
    return 0;
}

// Returns the value's address, whether the key was found or added. On return heightFlag tells the
// caller whether the subtree at t grew a level.
template <typename K, typename V>
V* Map<K, V>::addNode(BSTNode*& t, const K& key, bool& heightFlag) {
    heightFlag = false;
    if (t == nullptr) {
        t = new BSTNode{key, V(), nullptr, nullptr, 0};
        heightFlag = true;
        nodeCount++;
        ++shapeChanges;
        return &t->value;
    }
    int c = compareKeys(key, t->key);
    // The flag stays false and shapeChanges is untouched, so giving an existing key a new value
    // does not end a walk.
    if (c == 0) return &t->value;
    V* found = c < 0 ? addNode(t->left, key, heightFlag) : addNode(t->right, key, heightFlag);
    int delta = heightFlag ? (c < 0 ? -1 : +1) : 0;
    updateBF(t, delta);
    // A subtree that grew on one side is taller only if it now leans; a factor of 0 means the new
    // level filled the shorter side or a rotation absorbed it. Adding 1, 2, 3 in turn brings node
    // 1 to +2; one left rotation puts 2 on top with factor 0, and the growth stops there.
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

// Called with t at -2, so the left child exists. The child's own factor picks the rotation, and
// the factors are set by hand afterwards because rotations leave them alone.
template <typename K, typename V>
void Map<K, V>::fixLeftImbalance(BSTNode*& t) {
    BSTNode* child = t->left;
    if (child->bf == +1) {
        // The grandchild's factor is read before the rotations move it to the top. Its left
        // subtree goes to the child and its right one to the old top, so the side that received
        // the shorter subtree ends up leaning. With 30 above 10 and 20 to the right of 10, 20
        // rises over both, g is 0 and all three factors become 0.
        int g = child->right->bf;
        rotateLeft(t->left);
        rotateRight(t);
        t->bf = 0;
        t->left->bf = g == +1 ? -1 : 0;
        // Only a removal leads here, since a child that just grew by insertion leans. Take 30 over
        // 10 and 40, with 5 and 20 under 10: removing 40 lifts 10 to the top at +1, with 30 at -1
        // holding 20. The height is unchanged, which the nonzero factor reports to
        // rebalanceAfterLowering.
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

// The mirror of fixLeftImbalance, for t at +2.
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

// Needs a right child. The child's left subtree holds keys between the two nodes, so it can hang
// to the right of the old top without breaking the order. Assigning t last updates the parent's
// link.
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
    // Both subtrees go before the node, whose links would be gone after the delete.
    deleteTree(t->left);
    deleteTree(t->right);
    delete t;
}

// Copies the shape and the balance factors as they are, so no key is compared and nothing is
// rebalanced.
template <typename K, typename V>
typename Map<K, V>::BSTNode* Map<K, V>::copyTree(BSTNode* t) {
    if (t == nullptr) return nullptr;
    return new BSTNode{t->key, t->value, copyTree(t->left), copyTree(t->right), t->bf};
}

// Overwrites root, so the map's previous tree must already be gone. The comparator is cloned
// because each map deletes its own.
template <typename K, typename V>
void Map<K, V>::copyInternalData(const Map& src) {
    root = copyTree(src.root);
    nodeCount = src.nodeCount;
    delete cmpp;
    cmpp = src.cmpp != nullptr ? src.cmpp->clone() : nullptr;
}

template <typename K, typename V>
template <typename Less>
bool Map<K, V>::removeNode(BSTNode*& t, const K& key, const Less& lessThan) {
    if (t == nullptr) return false;
    if (lessThan(key, t->key)) {
        // The && rebalances only while the subtree below got lower; an absent key returns false
        // and leaves every ancestor untouched.
        return removeNode(t->left, key, lessThan) && rebalanceAfterLowering(t, +1);
    }
    if (lessThan(t->key, key)) {
        return removeNode(t->right, key, lessThan) && rebalanceAfterLowering(t, -1);
    }
    // Nodes are relinked, never copied into: keys need no assignment, and the
    // values of the other keys stay where references to them point.
    BSTNode* removed = t;
    bool lower = true;
    if (t->left == nullptr || t->right == nullptr) {
        // With at most one child, that child, or null for a leaf, takes over the link, and the
        // subtree is one level lower.
        t = t->left != nullptr ? t->left : t->right;
    } else {
        bool rightLower;
        // Here t still is the removed node, so this call updates its right link. The links must
        // therefore be copied afterwards: if the successor was the right child itself,
        // removed->right already names what lay beneath it, and the successor does not end up
        // pointing to itself.
        BSTNode* successor = detachSmallest(t->right, rightLower);
        successor->left = removed->left;
        successor->right = removed->right;
        // The successor takes the factor from before the detachment; the call below then accounts
        // for a right side that got lower.
        successor->bf = removed->bf;
        t = successor;
        lower = rightLower && rebalanceAfterLowering(t, -1);
    }
    delete removed;
    nodeCount--;
    ++shapeChanges;
    return lower;
}

template <typename K, typename V>
typename Map<K, V>::BSTNode* Map<K, V>::detachSmallest(BSTNode*& t, bool& lower) {
    // The smallest node has no left child, so its right subtree can take its place directly.
    if (t->left == nullptr) {
        BSTNode* smallest = t;
        t = t->right;
        lower = true;
        return smallest;
    }
    BSTNode* smallest = detachSmallest(t->left, lower);
    if (lower) lower = rebalanceAfterLowering(t, +1);
    return smallest;
}

template <typename K, typename V>
bool Map<K, V>::rebalanceAfterLowering(BSTNode*& t, int delta) {
    // A node that now leans neither way lost a level: it was leaning toward
    // the lowered side, or a rotation took the level away. One that leans
    // kept its height (the rotation whose child was balanced leaves it leaning).
    updateBF(t, delta);
    return t->bf == 0;
}

template <typename K, typename V>
Map<K, V>::NodeChain::~NodeChain() {
    while (head != nullptr) {
        BSTNode* next = head->right;
        delete head;
        head = next;
    }
}

template <typename K, typename V>
void Map<K, V>::NodeChain::append(const K& key, const V& value) {
    *tail = new BSTNode{key, value, nullptr, nullptr, 0};
    // tail addresses the link to fill next: head at first, then the right link of the last node.
    // Appending therefore needs no case for an empty chain.
    tail = &(*tail)->right;
    count++;
}

template <typename K, typename V>
void Map<K, V>::adoptChain(NodeChain& chain) {
    int height;
    BSTNode* tree = balancedTreeOf(chain.head, chain.count, height);
    // clear() frees the old tree and raises shapeChanges, which ends walks begun before the
    // exchange. The chain is then reset so that its destructor does not free nodes the map now
    // owns.
    clear();
    root = tree;
    nodeCount = chain.count;
    chain.head = nullptr;
    chain.tail = &chain.head;
    chain.count = 0;
}

template <typename K, typename V>
typename Map<K, V>::BSTNode* Map<K, V>::balancedTreeOf(BSTNode*& chain, int n, int& height) {
    if (n == 0) {
        height = 0;
        return nullptr;
    }
    // The right side takes the odd node, so the two sides differ by at most
    // one node and one level, and no balance factor is negative.
    int leftHeight, rightHeight;
    // Nodes are consumed in key order: the left part first, which leaves chain at the middle node.
    // The chain must step past that node before its right link is overwritten. For n = 4 the left
    // side takes 1 node and the right side 2, so the heights are 1 and 2, the factor is +1 and the
    // height is 3.
    BSTNode* left = balancedTreeOf(chain, (n - 1) / 2, leftHeight);
    BSTNode* t = chain;
    chain = chain->right;
    t->left = left;
    t->right = balancedTreeOf(chain, n / 2, rightHeight);
    t->bf = rightHeight - leftHeight;
    height = 1 + std::max(leftHeight, rightHeight);
    return t;
}

template <typename K, typename V>
void Map<K, V>::swapTrees(Map& other) {
    // Both counters rise because a walk over either map holds nodes that now belong to the other.
    ++shapeChanges;
    ++other.shapeChanges;
    std::swap(root, other.root);
    std::swap(nodeCount, other.nodeCount);
}

// An empty path is the end position, which is what Map::end() returns.
template <typename K, typename V>
template <typename Shown>
Map<K, V>::Walk<Shown>::Walk() : depth(0) {}

// Keeps the address of the map's counter as well as its present value, so the map must outlive the
// walk. The path starts with the left spine, its top being the smallest key.
template <typename K, typename V>
template <typename Shown>
Map<K, V>::Walk<Shown>::Walk(const Map* map)
    : depth(0), shapeChanges(&map->shapeChanges), shapeChangesAtStart(map->shapeChanges) {
    descendLeftFrom(map->root);
}

template <typename K, typename V>
template <typename Shown>
Map<K, V>::Walk<Shown>::Walk(const Walk& other)
    : depth(other.depth),
      shapeChanges(other.shapeChanges),
      shapeChangesAtStart(other.shapeChangesAtStart) {
    // Only the first depth entries are in use, so the rest of the array is not copied.
    std::copy_n(other.path, depth, path);
}

template <typename K, typename V>
template <typename Shown>
typename Map<K, V>::template Walk<Shown>& Map<K, V>::Walk<Shown>::operator=(const Walk& other) {
    depth = other.depth;
    std::copy_n(other.path, depth, path);
    shapeChanges = other.shapeChanges;
    shapeChangesAtStart = other.shapeChangesAtStart;
    return *this;
}

template <typename K, typename V>
template <typename Shown>
const Shown& Map<K, V>::Walk<Shown>::operator*() const {
    return node()->key;
}

template <typename K, typename V>
template <typename Shown>
const Shown* Map<K, V>::Walk<Shown>::operator->() const {
    return &node()->key;
}

template <typename K, typename V>
template <typename Shown>
typename Map<K, V>::template Walk<Shown>& Map<K, V>::Walk<Shown>::operator++() {
    // The next key is the smallest of the right subtree, or else the nearest
    // ancestor still on the path: the path keeps only the nodes whose left
    // side the walk is in.
    if (shapeChanges != nullptr && *shapeChanges != shapeChangesAtStart) {
        nuvik::collections::rejectWithDetail(
            "Map: Attempt to go on walking a map or set that the loop changed",
            "adding or removing keys ends a range-for over it; FOR_EACH walks a copy and allows "
            "it");
    }
    // With 20 above 10 and 30 the path starts as 20, 10. The first step pops 10 and uncovers 20,
    // the second pops 20 and pushes 30, and the third empties the path, which is the end.
    // Advancing from the end is not allowed, as there is no entry to pop.
    const BSTNode* done = path[--depth];
    descendLeftFrom(done->right);
    return *this;
}

template <typename K, typename V>
template <typename Shown>
typename Map<K, V>::template Walk<Shown> Map<K, V>::Walk<Shown>::operator++(int) {
    Walk before = *this;
    ++*this;
    return before;
}

template <typename K, typename V>
template <typename Shown>
bool Map<K, V>::Walk<Shown>::operator==(const Walk& other) const {
    // Only the current nodes are compared; two finished walks both give null and so are equal.
    return node() == other.node();
}

template <typename K, typename V>
template <typename Shown>
void Map<K, V>::Walk<Shown>::descendLeftFrom(const BSTNode* t) {
    for (; t != nullptr; t = t->left)
        path[depth++] = t;
}

template <typename K, typename V>
template <typename Shown>
const typename Map<K, V>::BSTNode* Map<K, V>::Walk<Shown>::node() const {
    return depth == 0 ? nullptr : path[depth - 1];
}

template <typename K, typename V>
template <typename Value>
typename Map<K, V>::template EntryWalk<Value>& Map<K, V>::EntryWalk<Value>::operator=(
    const EntryWalk& other) {
    keys = other.keys;
    // Drops the entry built for the old position, so the next dereference builds one for the new.
    shown.reset();
    return *this;
}

template <typename K, typename V>
template <typename Value>
typename Map<K, V>::template Entry<Value>& Map<K, V>::EntryWalk<Value>::operator*() const {
    // The entry is built on the first dereference at a position and reused until the walk moves.
    if (!shown) {
        // The node is reached through a constant map's walk; entries() of a
        // map that is not constant hands out its values for writing.
        BSTNode* at = const_cast<BSTNode*>(keys.node());
        shown.emplace(Entry<Value>{at->key, at->value});
    }
    return *shown;
}

template <typename K, typename V>
template <typename Value>
typename Map<K, V>::template EntryWalk<Value>& Map<K, V>::EntryWalk<Value>::operator++() {
    ++keys;
    shown.reset();
    return *this;
}

// This range refers to the map itself, so the map must outlive it.
template <typename K, typename V>
typename Map<K, V>::template Entries<V> Map<K, V>::entries() & {
    return Entries<V>(this);
}

template <typename K, typename V>
typename Map<K, V>::template Entries<const V> Map<K, V>::entries() const& {
    return Entries<const V>(this);
}

// For a temporary map the range takes the tree into a map it owns, so a loop over the entries does
// not depend on how long the temporary lives.
template <typename K, typename V>
typename Map<K, V>::template Entries<V> Map<K, V>::entries() && {
    // The tree moves; the order it was built in is the one walked, whatever
    // comparator the new map holds.
    auto owned = std::make_unique<Map>();
    owned->swapTrees(*this);
    return Entries<V>(std::move(owned));
}
