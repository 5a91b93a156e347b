// vectorpriv: the private section of Vector<T>, included inside the class.

T* elements;
int capacity;
int count;

static constexpr int kInitialCapacity = 100;

// Doubles the array, keeping the elements in order.
void expandCapacity();

// Takes a fresh array holding src's elements and 100 free slots.
void copyInternalData(const Vector& src);

// Reports `message` through error when index is outside [0, limit).
static void checkIndex(int index, int limit, const char* message);

// Exchanges the arrays of two vectors; the queue uses it to take a new ring
// without copying it once more.
void swapStorage(Vector& other);

template <typename>
friend class Queue;
friend struct CollectionInspector;
