// stack-test: Stack<T>.
#include "stack.h"

#include <gtest/gtest.h>

#include "errortest.h"
#include "coord-record.h"

using StackTest = CatchableErrors;

TEST_F(StackTest, PopsInReverseOrderOfPushes) {
    Stack<int> s;
    EXPECT_TRUE(s.isEmpty());
    for (int i = 1; i <= 3; i++)
        s.push(i);
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s.pop(), 3);
    EXPECT_EQ(s.pop(), 2);
    EXPECT_EQ(s.pop(), 1);
    EXPECT_TRUE(s.isEmpty());
}

TEST_F(StackTest, PopOnEmptyIsReported) {
    Stack<coord> s;
    EXPECT_EQ(errorMessageOf([&] { s.pop(); }), "pop: Attempting to pop an empty stack");
    // The second check covers a stack that has held an element, not just a new one: the count must
    // be back at zero after the pop.
    s.push({1, 1});
    s.pop();
    EXPECT_EQ(errorMessageOf([&] { s.pop(); }), "pop: Attempting to pop an empty stack");
}

TEST_F(StackTest, GrowsPastTheVectorsFirstSlots) {
    Stack<coord> s;
    // Each element is a different pair, so an element lost, repeated or moved wrongly during
    // growth shows up at its own pop.
    for (int i = 0; i < 1000; i++)
        s.push({i, -i});
    for (int i = 999; i >= 0; i--)
        ASSERT_EQ(s.pop(), (coord{i, -i}));
}
