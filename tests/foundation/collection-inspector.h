// collection-inspector: reads the slot counts the collections keep private.
#pragma once

#include "grid.h"
#include "queue.h"
#include "vector.h"

/// Befriended by every collection; only the tests define it.
struct CollectionInspector {
    template <typename T>
    static int capacity(const Vector<T>& v) {
        return v.capacity;
    }

    template <typename T>
    static int ringSlots(const Queue<T>& q) {
        return q.capacity;
    }

    template <typename T>
    static int ringVectorSize(const Queue<T>& q) {
        return q.ring.size();
    }

    template <typename T>
    static const T* cells(const Grid<T>& g) {
        return g.elements;
    }
};
