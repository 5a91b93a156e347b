// stack-queue fuzz target: operation sequences on Stack and Queue, checked step by step against
// std::deque.
#include <fuzzer/FuzzedDataProvider.h>

#include <deque>
#include <string>

#include "fuzz-support.h"
#include "queue.h"
#include "stack.h"

/// Reads the ring shape the queue keeps private.
struct CollectionInspector {
    template <typename T>
    static void checkRing(const Queue<T>& q) {
        // Both positions lie in the ring, one slot always stays free, and every slot is an
        // element of the ring's vector.
        int slots = static_cast<int>(q.ringEnd - q.ring.elements);
        FUZZ_CHECK(q.ring.size() == slots);
        FUZZ_CHECK(q.head >= q.ring.elements && q.head < q.ringEnd);
        FUZZ_CHECK(q.tail >= q.ring.elements && q.tail < q.ringEnd);
        FUZZ_CHECK(q.size() >= 0 && q.size() <= slots - 1);
    }

    template <typename T>
    static int slots(const Queue<T>& q) {
        return static_cast<int>(q.ringEnd - q.ring.elements);
    }
};

namespace {

// Heap-allocated strings make a slot copied or destroyed wrongly visible to AddressSanitizer.
std::string makeValue(FuzzedDataProvider& in) {
    int length = in.ConsumeIntegralInRange(0, 40);
    return std::string(static_cast<std::size_t>(length), static_cast<char>('A' + length % 26));
}

void stackStep(FuzzedDataProvider& in, Stack<std::string>& s, std::deque<std::string>& model) {
    if (in.ConsumeIntegralInRange(0, 2) != 0) {
        std::string value = makeValue(in);
        s.push(value);
        model.push_back(value);
    } else if (model.empty()) {
        FUZZ_EXPECT_ERROR(s.pop(), "pop: Attempting to pop an empty stack");
    } else {
        FUZZ_CHECK(s.pop() == model.back());
        model.pop_back();
    }
    FUZZ_CHECK(s.size() == static_cast<int>(model.size()));
    FUZZ_CHECK(s.isEmpty() == model.empty());
}

void queueStep(FuzzedDataProvider& in, Queue<std::string>& q, std::deque<std::string>& model) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 7: {
            // The queue goes on as a copy of a copy of itself.
            Queue<std::string> copy(q);
            q = copy;
            break;
        }
        case 0:
            q.clear();
            model.clear();
            FUZZ_CHECK(CollectionInspector::slots(q) == 10);
            break;
        case 1:
        case 2:
        case 3:
            if (model.empty()) {
                FUZZ_EXPECT_ERROR(q.dequeue(), "dequeue: Attempting to dequeue an empty queue");
            } else {
                FUZZ_CHECK(q.dequeue() == model.front());
                model.pop_front();
            }
            break;
        default: {
            std::string value = makeValue(in);
            q.enqueue(value);
            model.push_back(value);
            break;
        }
    }
    CollectionInspector::checkRing(q);
    FUZZ_CHECK(q.size() == static_cast<int>(model.size()));
    FUZZ_CHECK(q.isEmpty() == model.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::catchErrors();
    FuzzedDataProvider in(data, size);
    Stack<std::string> stack;
    std::deque<std::string> stackModel;
    Queue<std::string> queue;
    std::deque<std::string> queueModel;
    for (int step = 0; step < 5000 && in.remaining_bytes() > 0; step++) {
        if (in.ConsumeBool())
            stackStep(in, stack, stackModel);
        else
            queueStep(in, queue, queueModel);
    }
    // Draining yields the remaining elements in order.
    while (!queueModel.empty()) {
        FUZZ_CHECK(queue.dequeue() == queueModel.front());
        queueModel.pop_front();
    }
    while (!stackModel.empty()) {
        FUZZ_CHECK(stack.pop() == stackModel.back());
        stackModel.pop_back();
    }
    return 0;
}
