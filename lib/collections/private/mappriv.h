// mappriv: the private section of Map<K, V>, included inside the class.

struct BSTNode {
    nuvik::collections::WalkedKey<K> key;
    V value;
    BSTNode* left;
    BSTNode* right;
    int bf;  // height of the right subtree minus height of the left
};

BSTNode* root;
int nodeCount;
Comparator* cmpp;
// Counts the changes of the tree's shape (a key added or removed, clear, a
// new tree), so that a walk can tell its path no longer holds, instead of
// skipping keys or reading a freed node.
unsigned shapeChanges = 0;

// The node pointers taken by reference are the parent's link (or root), so a
// rotation can replace the subtree in place.
V* findNode(BSTNode* t, const K& key) const;
int compareKeys(const K& a, const K& b) const;

// Calls search(lessThan) with the map's order as a function object, and
// returns its result.
template <typename Search>
decltype(auto) withOrder(Search search) const;
V* addNode(BSTNode*& t, const K& key, bool& heightFlag);
void updateBF(BSTNode*& t, int delta);
void fixLeftImbalance(BSTNode*& t);
void fixRightImbalance(BSTNode*& t);
void rotateLeft(BSTNode*& t);
void rotateRight(BSTNode*& t);
void deleteTree(BSTNode* t);
BSTNode* copyTree(BSTNode* t);
void copyInternalData(const Map& src);

// Removes `key` from the subtree at t, ordering by `lessThan`; true when the
// subtree became lower.
template <typename Less>
bool removeNode(BSTNode*& t, const K& key, const Less& lessThan);

// Unlinks the smallest node of the subtree at t (rebalancing on the way up)
// and returns it; `lower` tells whether the subtree became lower.
BSTNode* detachSmallest(BSTNode*& t, bool& lower);

// Rebalances t after one of its subtrees became one lower (delta +1 for the
// left one, -1 for the right); true when t's own subtree became lower too.
bool rebalanceAfterLowering(BSTNode*& t, int delta);

// An ascending chain of new nodes linked through `right`, which the map can
// take as its whole tree in linear time; frees the nodes it still holds when
// it goes out of scope unused (an exception while copying a key).
class NodeChain {
  public:
    NodeChain() = default;
    NodeChain(const NodeChain&) = delete;
    NodeChain& operator=(const NodeChain&) = delete;
    ~NodeChain();

    // Appends a node after the last one; keys must come in ascending order.
    void append(const K& key, const V& value);

  private:
    friend class Map;

    BSTNode* head = nullptr;
    BSTNode** tail = &head;
    int count = 0;
};

// Replaces the tree by the chain's nodes, made into a balanced tree; the
// chain is left empty.
void adoptChain(NodeChain& chain);

// Takes the first n nodes of `chain` as a balanced tree, advancing `chain`
// past them; `height` is the tree's height.
static BSTNode* balancedTreeOf(BSTNode*& chain, int n, int& height);

// Writes the text operator<< shows: {key:value, ...} in key order.
void writeEntries(std::ostream& out) const;

// Exchanges the trees (not the comparators) of two maps.
void swapTrees(Map& other);

// The keys as themselves, for a set's walk: its members are not pairs, and a
// binding over them (a Set<coord> as [row, col]) is the member's own.
using KeyWalk = Walk<K>;
KeyWalk keyWalk() const {
    return KeyWalk(this);
}

template <typename>
friend class Set;
template <typename MapK, typename MapV>
friend std::ostream& operator<<(std::ostream& out, const Map<MapK, MapV>& map);
friend struct MapInspector;
friend struct CollectionInspector;
