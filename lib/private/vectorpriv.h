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

friend struct CollectionInspector;
