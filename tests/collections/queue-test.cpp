// queue-test: Queue<T>, its ring buffer, growth, walk and text form.
#include "queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "collection-inspector.h"
#include "error-detail.h"
#include "errortest.h"

namespace {

// A queue whose ring has wrapped: its front sits near the end of the ring.
Queue<int> wrappedQueue() {
    Queue<int> q;
    for (int i = 0; i < 8; i++)
        q.enqueue(-1);
    for (int i = 0; i < 8; i++)
        q.dequeue();
    for (int i = 1; i <= 5; i++)
        q.enqueue(i);  // slots 8, 9, 0, 1, 2
    return q;
}

std::string drain(Queue<int>& q) {
    std::string text;
    while (!q.isEmpty())
        text += std::to_string(q.dequeue()) + " ";
    return text;
}

}  // namespace

using QueueTest = CatchableErrors;

TEST_F(QueueTest, NewQueueHasTenSlotsAllReadable) {
    Queue<int> q;
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(CollectionInspector::ringSlots(q), 10);
    EXPECT_EQ(CollectionInspector::ringVectorSize(q), 10);
}

TEST_F(QueueTest, TenthElementDoublesTheRing) {
    Queue<int> q;
    for (int i = 1; i <= 9; i++)
        q.enqueue(i);
    EXPECT_EQ(CollectionInspector::ringSlots(q), 10);
    q.enqueue(10);
    EXPECT_EQ(CollectionInspector::ringSlots(q), 20);
    EXPECT_EQ(CollectionInspector::ringVectorSize(q), 20);
    EXPECT_EQ(q.size(), 10);
    EXPECT_EQ(drain(q), "1 2 3 4 5 6 7 8 9 10 ");
    for (int i = 1; i <= 20; i++)
        q.enqueue(i);
    EXPECT_EQ(CollectionInspector::ringSlots(q), 40);
}

TEST_F(QueueTest, WrappedRingKeepsArrivalOrderAlsoThroughGrowth) {
    Queue<int> q;
    for (int i = 1; i <= 8; i++)
        q.enqueue(i);
    for (int i = 1; i <= 6; i++)
        EXPECT_EQ(q.dequeue(), i);
    for (int i = 9; i <= 14; i++)
        q.enqueue(i);  // wraps past slot 9
    EXPECT_EQ(CollectionInspector::ringSlots(q), 10);
    for (int i = 15; i <= 17; i++)
        q.enqueue(i);  // grows while wrapped
    EXPECT_EQ(CollectionInspector::ringSlots(q), 20);
    EXPECT_EQ(drain(q), "7 8 9 10 11 12 13 14 15 16 17 ");
}

// A ring of 10 whose oldest element sits in slot `head`, grown twice while full:
// every place of the wrap, and so each way of making the run contiguous again.
template <typename T>
void growFromEveryHeadPosition(const std::function<T(int)>& valueOf) {
    for (int head = 0; head < 10; head++) {
        Queue<T> q;
        for (int i = 0; i < head; i++) {
            q.enqueue(valueOf(-1));
            q.dequeue();
        }
        for (int i = 0; i < 40; i++)  // grows at the 10th and at the 20th
            q.enqueue(valueOf(i));
        ASSERT_EQ(CollectionInspector::ringSlots(q), 80) << head;
        for (int i = 0; i < 40; i++)
            ASSERT_EQ(q.dequeue(), valueOf(i)) << "head " << head << ", element " << i;
        EXPECT_TRUE(q.isEmpty());
    }
}

TEST_F(QueueTest, GrowthKeepsArrivalOrderFromEveryHeadPosition) {
    growFromEveryHeadPosition<int>([](int i) { return i; });
    // Strings own storage: their growth moves them in the new array.
    growFromEveryHeadPosition<std::string>(
        [](int i) { return "element " + std::to_string(i) + " longer than a short string"; });
}

TEST_F(QueueTest, GrowingPastTheLargestRingIsReported) {
    // A Queue<char> reaches a ring of 10 * 2^27 slots after about 1.3 billion
    // elements; its doubling would not fit in an int. A full ring of 10 that
    // believes it has that many slots stands in for it.
    Queue<char> q;
    for (char c = 'a'; c < 'j'; c++)
        q.enqueue(c);
    CollectionInspector::forgeRingSlots(q, 1342177280);
    std::string message = errorMessageOf([&] { q.enqueue('x'); });
    CollectionInspector::forgeRingSlots(q, 10);
    EXPECT_EQ(message, "enqueue: Queue cannot grow beyond its maximum size");
    // The refused element is not queued, and none of the others is lost.
    EXPECT_EQ(q.size(), 9);
    std::string drained;
    while (!q.isEmpty())
        drained += q.dequeue();
    EXPECT_EQ(drained, "abcdefghi");
}

TEST_F(QueueTest, DequeueOnEmptyIsReported) {
    Queue<std::string> q;
    EXPECT_EQ(errorMessageOf([&] { q.dequeue(); }),
              "dequeue: Attempting to dequeue an empty queue");
    q.enqueue("a");
    EXPECT_EQ(q.dequeue(), "a");
    EXPECT_EQ(errorMessageOf([&] { q.dequeue(); }),
              "dequeue: Attempting to dequeue an empty queue");
}

TEST_F(QueueTest, ClearReturnsToTenEmptySlots) {
    Queue<int> q;
    for (int i = 0; i < 100; i++)
        q.enqueue(i);
    q.dequeue();
    q.clear();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(CollectionInspector::ringSlots(q), 10);
    q.enqueue(42);
    EXPECT_EQ(drain(q), "42 ");
}

TEST_F(QueueTest, CopiesAreDeepAndKeepTheOrderOfAWrappedRing) {
    Queue<std::string> q;
    for (int i = 0; i < 8; i++)
        q.enqueue("old " + std::to_string(i));
    for (int i = 0; i < 6; i++)
        q.dequeue();
    for (int i = 0; i < 5; i++)
        q.enqueue("new " + std::to_string(i));  // wraps past slot 9

    Queue<std::string> copy(q);
    Queue<std::string> assigned;
    assigned.enqueue("replaced");
    assigned = q;
    assigned = assigned;
    q.enqueue("only in the original");
    for (Queue<std::string>* each : {&copy, &assigned}) {
        EXPECT_EQ(each->size(), 7);
        EXPECT_EQ(each->dequeue(), "old 6");
        for (int i = 0; i < 20; i++)
            each->enqueue("more");  // grows while wrapped, apart from the original
        EXPECT_EQ(each->dequeue(), "old 7");
        EXPECT_EQ(each->dequeue(), "new 0");
    }
    EXPECT_EQ(q.size(), 8);
    EXPECT_EQ(q.dequeue(), "old 6");
    EXPECT_EQ(CollectionInspector::ringSlots(q), 10);
}

TEST_F(QueueTest, PeekGivesTheFrontAndLeavesIt) {
    Queue<int> q = wrappedQueue();
    EXPECT_EQ(q.peek(), 1);
    EXPECT_EQ(q.size(), 5);
    for (int i = 1; i <= 4; i++)
        EXPECT_EQ(q.dequeue(), i);
    EXPECT_EQ(q.peek(), 5) << "the front after the wrap";
}

TEST_F(QueueTest, PeekOnEmptyIsReported) {
    Queue<std::string> q;
    EXPECT_EQ(errorReportOf([&] { q.peek(); }),
              "peek: Attempting to peek at an empty queue (the queue is empty)");
    q.enqueue("a");
    q.dequeue();
    EXPECT_EQ(errorReportOf([&] { q.peek(); }),
              "peek: Attempting to peek at an empty queue (the queue is empty)");
}

TEST_F(QueueTest, InitializerListEnqueuesInOrder) {
    Queue<int> q = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // grows on the way
    EXPECT_EQ(CollectionInspector::ringSlots(q), 20);
    EXPECT_EQ(drain(q), "1 2 3 4 5 6 7 8 9 10 11 12 ");
}

TEST_F(QueueTest, EqualityComparesElementsWhateverTheRingLayout) {
    Queue<int> wrapped = wrappedQueue();
    EXPECT_TRUE(wrapped == (Queue<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(wrapped != (Queue<int>{1, 2, 3, 4}));
    EXPECT_TRUE(wrapped != (Queue<int>{1, 2, 3, 4, 6}));
    EXPECT_TRUE(Queue<int>() != wrapped);
    Queue<int> emptied = wrappedQueue();
    drain(emptied);
    EXPECT_TRUE(emptied == Queue<int>());
}

TEST_F(QueueTest, PrintsAndWalksFromFrontToBack) {
    Queue<int> q = wrappedQueue();
    EXPECT_EQ(q.toString(), "{1, 2, 3, 4, 5}");
    std::string walked;
    for (int x : q)
        walked += std::to_string(x);
    EXPECT_EQ(walked, "12345");
    EXPECT_EQ(q.size(), 5) << "walking leaves the queue as it was";
    EXPECT_EQ(Queue<int>().toString(), "{}");
    EXPECT_EQ(nuvik::collections::textOf(Queue<std::string>{"a b", "\t"}), "{\"a b\", \"\\t\"}");
}

TEST_F(QueueTest, StandardNamesAliasEnqueueDequeueAndPeek) {
    Queue<std::string> q;
    q.push("first");
    q.enqueue("second");
    q.front() += "!";
    EXPECT_EQ(std::as_const(q).front(), "first!");
    EXPECT_EQ(q.pop(), "first!");
    EXPECT_EQ(q.dequeue(), "second");
    EXPECT_EQ(errorReportOf([&] { q.pop(); }),
              "pop: Attempting to pop an empty queue (the queue is empty)");
    EXPECT_EQ(errorReportOf([&] { q.front(); }),
              "front: Attempting to read the front of an empty queue (the queue is empty)");
}
