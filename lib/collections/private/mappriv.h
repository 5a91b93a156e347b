// mappriv: the private section of Map<K, V>, included inside the class.

struct BSTNode {
    K key;
    V value;
    BSTNode* left;
    BSTNode* right;
    int bf;  // height of the right subtree minus height of the left
};

BSTNode* root;
int nodeCount;
Comparator* cmpp;

// The node pointers taken by reference are the parent's link (or root), so a
// rotation can replace the subtree in place.
V* findNode(BSTNode* t, const K& key) const;
int compareKeys(const K& a, const K& b) const;
V* addNode(BSTNode*& t, const K& key, bool& heightFlag);
void updateBF(BSTNode*& t, int delta);
void fixLeftImbalance(BSTNode*& t);
void fixRightImbalance(BSTNode*& t);
void rotateLeft(BSTNode*& t);
void rotateRight(BSTNode*& t);
void deleteTree(BSTNode* t);
BSTNode* copyTree(BSTNode* t);
void copyInternalData(const Map& src);

friend struct MapInspector;
friend struct CollectionInspector;
