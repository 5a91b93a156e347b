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
        return static_cast<int>(q.ringEnd - q.ring.elements);
    }

    template <typename T>
    static int ringVectorSize(const Queue<T>& q) {
        return q.ring.size();
    }

    template <typename T>
    static const T* cells(const Grid<T>& g) {
        return g.elements;
    }

    /// Sets the slot and element counts a vector believes it has, so that a
    /// growth past the size limit can be reached without the memory. Only
    /// the checks before an allocation may run on a forged vector; put the
    /// true counts back before anything else.
    template <typename T>
    static void forgeCounts(Vector<T>& v, int capacity, int count) {
        v.capacity = capacity;
        v.count = count;
    }

    /// The slot count a queue's growth reads from its ring, forged the same way.
    template <typename T>
    static void forgeRingSlots(Queue<T>& q, int slots) {
        forgeCounts(q.ring, slots, slots);
    }
};
