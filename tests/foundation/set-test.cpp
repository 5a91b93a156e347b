// set-test: Set<T> on Map<T, bool>.
#include "set.h"

#include <gtest/gtest.h>

#include <string>

TEST(Set, AddingAMemberTwiceKeepsOne) {
    Set<int> s;
    EXPECT_TRUE(s.isEmpty());
    s.add(3);
    s.add(3);
    // The sum operator must return the set itself: if it returned a copy, the 6 in the chained
    // line below would be lost and the size would be 3.
    s += 4;
    (s += 5) += 6;
    EXPECT_EQ(s.size(), 4);
    for (int member : {3, 4, 5, 6})
        EXPECT_TRUE(s.contains(member));
    EXPECT_FALSE(s.contains(7));
}

TEST(Set, AssignedAndCopiedSetsAreIndependent) {
    Set<std::string> a;
    a += "x";
    Set<std::string> b;
    b += "y";
    b = a;
    EXPECT_TRUE(b.contains("x"));
    EXPECT_FALSE(b.contains("y"));
    b += "z";
    a += "w";
    EXPECT_FALSE(a.contains("z"));
    EXPECT_FALSE(b.contains("w"));

    // The copy is taken after "w" was added to a, so it holds "w"; what c gains later must not
    // reach a.
    Set<std::string> c(a);
    c += "only-c";
    EXPECT_FALSE(a.contains("only-c"));
    EXPECT_TRUE(c.contains("w"));
}
