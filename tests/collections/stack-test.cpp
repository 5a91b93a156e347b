// stack-test: Stack<T>, its checks, walk and text form.
#include "stack.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "coord-record.h"
#include "error-detail.h"
#include "errortest.h"
#include "vector.h"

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
    s.push({1, 1});
    // Popping the only element brings the stack back to empty, so the check has to follow the
    // present count, not whether a push ever happened.
    s.pop();
    EXPECT_EQ(errorMessageOf([&] { s.pop(); }), "pop: Attempting to pop an empty stack");
}

TEST_F(StackTest, GrowsPastTheVectorsFirstSlots) {
    Stack<coord> s;
    // Each value is different, so an element lost or misplaced while the slots grow shows up at
    // its own pop.
    for (int i = 0; i < 1000; i++)
        s.push({i, -i});
    for (int i = 999; i >= 0; i--)
        ASSERT_EQ(s.pop(), (coord{i, -i}));
}

TEST_F(StackTest, PeekGivesTheTopAndLeavesIt) {
    // The list is pushed from left to right, so its last string is the top.
    Stack<std::string> s = {"bottom", "middle", "top"};
    EXPECT_EQ(s.peek(), "top");
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s.pop(), "top");
    EXPECT_EQ(s.peek(), "middle");
    s.push("new");
    EXPECT_EQ(s.peek(), "new");
}

TEST_F(StackTest, PeekOnEmptyIsReported) {
    Stack<int> s;
    EXPECT_EQ(errorReportOf([&] { s.peek(); }),
              "peek: Attempting to peek at an empty stack (the stack is empty)");
    s.push(1);
    s.clear();
    EXPECT_EQ(errorReportOf([&] { s.peek(); }),
              "peek: Attempting to peek at an empty stack (the stack is empty)");
}

TEST_F(StackTest, ClearEmptiesAndTheStackGoesOn) {
    Stack<int> s = {1, 2, 3};
    s.clear();
    EXPECT_TRUE(s.isEmpty());
    s.push(4);
    EXPECT_EQ(s.toString(), "{4}");
}

TEST_F(StackTest, InitializerListPushesInOrder) {
    Stack<int> s = {1, 2, 3};
    EXPECT_EQ(s.pop(), 3);
    EXPECT_EQ(s.pop(), 2);
    EXPECT_EQ(s.pop(), 1);
}

TEST_F(StackTest, EqualityComparesFromBottomToTop) {
    Stack<int> pushed;
    pushed.push(1);
    pushed.push(2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_TRUE(pushed == (Stack<int>{1, 2}));
    EXPECT_TRUE(pushed != (Stack<int>{2, 1}));
    EXPECT_TRUE(pushed != (Stack<int>{1, 2, 3}));
    // Two pops leave nothing, and the result must equal a stack that was never used: only the
    // elements still held count.
    pushed.pop();
    pushed.pop();
    EXPECT_TRUE(pushed == Stack<int>());
}

TEST_F(StackTest, PrintsAndWalksFromBottomToTop) {
    Stack<Vector<std::string>> s;
    s.push({"a"});
    // A pair of empty braces pushes one empty Vector, which is a level of its own with size 0.
    s.push({});
    s.push({"b", "c"});
    EXPECT_EQ(s.toString(), "{{\"a\"}, {}, {\"b\", \"c\"}}");
    EXPECT_EQ(nuvik::collections::textOf(Stack<char>{'x', 'y'}), "{'x', 'y'}");
    EXPECT_EQ(Stack<int>().toString(), "{}");
    std::string walked;
    // One digit per level shows the order as well as the sizes: 1, 0 and 2 from the bottom up make
    // "102".
    for (const Vector<std::string>& level : s)
        walked += std::to_string(level.size());
    EXPECT_EQ(walked, "102");
    EXPECT_EQ(s.size(), 3) << "walking leaves the stack as it was";
}

TEST_F(StackTest, TopIsPeekByReference) {
    Stack<int> s = {1, 2};
    // top() hands out a reference to the stored element, so the 5 replaces the 2 and the next pop
    // returns it.
    s.top() = 5;
    EXPECT_EQ(s.pop(), 5);
    EXPECT_EQ(std::as_const(s).top(), 1);
    s.pop();
    EXPECT_EQ(errorReportOf([&] { s.top(); }),
              "top: Attempting to read the top of an empty stack (the stack is empty)");
}
