// queue-test: Queue<T>, its ring buffer and growth.
#include "queue.h"

#include <gtest/gtest.h>

#include <string>

#include "collection-inspector.h"
#include "errortest.h"

namespace {

// Empties the queue it is given. Each number is followed by a space, so expected texts end in one,
// and an empty queue gives "".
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
    // Nine elements still fit ten slots and the tenth doubles them, so a ring of ten holds at most
    // nine.
    q.enqueue(10);
    EXPECT_EQ(CollectionInspector::ringSlots(q), 20);
    EXPECT_EQ(CollectionInspector::ringVectorSize(q), 20);
    EXPECT_EQ(q.size(), 10);
    EXPECT_EQ(drain(q), "1 2 3 4 5 6 7 8 9 10 ");
    // Twenty waiting elements would fill a ring of 20 completely, so the last enqueue at the
    // latest must double it to 40.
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
    // 7 to 14 are waiting, eight elements. 15 is the ninth and fits; 16 is the tenth and doubles
    // the ring, which must put 7 first again although newer elements sit in lower slots.
    for (int i = 15; i <= 17; i++)
        q.enqueue(i);  // grows while wrapped
    EXPECT_EQ(CollectionInspector::ringSlots(q), 20);
    EXPECT_EQ(drain(q), "7 8 9 10 11 12 13 14 15 16 17 ");
}

TEST_F(QueueTest, DequeueOnEmptyIsReported) {
    Queue<std::string> q;
    EXPECT_EQ(errorMessageOf([&] { q.dequeue(); }),
              "dequeue: Attempting to dequeue an empty queue");
    // A reported error must leave the queue usable, and a queue emptied by use must report just
    // like a new one.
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
