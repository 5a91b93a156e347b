// stack-queue fuzz target: operation sequences on Stack and Queue, checked step by step against
// std::deque: their walks, text and equality as well as their contents.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <deque>
#include <sstream>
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

// "{a, b}" of the model's elements, the first one first, as the collections print.
std::string textOfModel(const std::deque<std::string>& model) {
    std::ostringstream out;
    out << '{';
    for (std::size_t i = 0; i < model.size(); i++) {
        if (i > 0) out << ", ";
        nuvik::collections::writeElement(out, model[i]);
    }
    out << '}';
    return out.str();
}

// The walk and the text of a stack (bottom first) or a queue (front first) against the model.
template <typename Collection>
void checkWalkAndText(const Collection& c, const std::deque<std::string>& model) {
    FUZZ_CHECK(std::equal(c.begin(), c.end(), model.begin(), model.end()));
    FUZZ_CHECK(c.toString() == textOfModel(model));
}

// A copy is equal to the collection, and unequal once one more element arrives.
template <typename Collection, typename Add>
void checkEquality(const Collection& c, Add add) {
    Collection copy(c);
    FUZZ_CHECK(copy == c && !(copy != c));
    add(copy);
    FUZZ_CHECK(copy != c && !(copy == c));
}

void stackStep(FuzzedDataProvider& in, Stack<std::string>& s, std::deque<std::string>& model) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
        case 1:
        case 2: {
            std::string value = makeValue(in);
            s.push(value);
            model.push_back(value);
            break;
        }
        case 3:
        case 4:
            if (model.empty()) {
                FUZZ_EXPECT_ERROR(s.pop(), "pop: Attempting to pop an empty stack");
            } else {
                FUZZ_CHECK(s.pop() == model.back());
                model.pop_back();
            }
            break;
        case 5:
            if (model.empty())
                FUZZ_EXPECT_ERROR(s.peek(), "peek: Attempting to peek at an empty stack");
            else
                FUZZ_CHECK(s.peek() == model.back());
            break;
        case 6:
            if (in.ConsumeIntegralInRange(0, 7) == 0) {
                s.clear();
                model.clear();
            }
            break;
        case 7:
            checkWalkAndText(s, model);
            checkEquality(s, [](Stack<std::string>& copy) { copy.push("pushed"); });
            break;
    }
    FUZZ_CHECK(s.size() == static_cast<int>(model.size()));
    FUZZ_CHECK(s.isEmpty() == model.empty());
}

void queueStep(FuzzedDataProvider& in, Queue<std::string>& q, std::deque<std::string>& model) {
    switch (in.ConsumeIntegralInRange(0, 10)) {
        case 7: {
            // The queue goes on as a copy of a copy of itself.
            Queue<std::string> copy(q);
            q = copy;
            break;
        }
        case 8:
            if (model.empty())
                FUZZ_EXPECT_ERROR(q.peek(), "peek: Attempting to peek at an empty queue");
            else
                FUZZ_CHECK(q.peek() == model.front());
            break;
        case 9: {
            // Equal to a queue of the same elements whose ring starts at slot 0.
            Queue<std::string> rebuilt;
            for (const std::string& value : model)
                rebuilt.enqueue(value);
            FUZZ_CHECK(rebuilt == q);
            checkEquality(q, [](Queue<std::string>& copy) { copy.enqueue("queued"); });
            break;
        }
        case 10:
            checkWalkAndText(q, model);
            break;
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
    checkWalkAndText(stack, stackModel);
    checkWalkAndText(queue, queueModel);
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
