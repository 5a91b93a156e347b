// vectorpriv: the private section of Vector<T>, included inside the class.

T* elements;
int capacity;
int count;

static constexpr int kInitialCapacity = 100;

// Slots of a type without constructors or destructors are plain memory from
// malloc, which realloc can grow in place; any other type gets an array of
// default-constructed slots from new[].
static constexpr bool kPlainSlots = std::is_trivial_v<T>;

// A fresh array of n slots.
static T* allocateSlots(int n);

// Frees an array from allocateSlots or resizeSlots, destroying every slot.
static void freeSlots(T* block);

// The array grown to n slots, holding the first `used` elements of `block`,
// which it replaces.
static T* resizeSlots(T* block, int used, int n);

// Doubles the array, keeping the elements in order.
void expandCapacity();

// Takes a fresh array holding src's elements and 100 free slots.
void copyInternalData(const Vector& src);

// Reports `message` through error, with the index and the size `limit`,
// when index is outside [0, limit).
static void checkIndex(int index, int limit, const char* message);

// Exchanges the arrays of two vectors; the queue uses it to take a new ring
// without copying it once more.
void swapStorage(Vector& other);

// Takes `block`, an array of n slots from allocateSlots or resizeSlots that
// replaces the own array (already freed or resized), with every slot an
// element: the queue's grown ring.
void adoptSlots(T* block, int n);

template <typename>
friend class Queue;
friend struct CollectionInspector;
