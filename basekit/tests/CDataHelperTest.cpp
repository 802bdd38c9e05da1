/*
 * Checks the CDataHelper functions for rectangles, swapping and points on literal values; the two
 * rectangle tests each walk a table of cases and print the coordinates of a failing one.
 */
#include "basekit/CDataHelper.h"

#include <gtest/gtest.h>

namespace c_data_helper_test {

TEST(DataHelperTest, GetRectNormalisesTheCorners)
{
    struct Case {
        CPoint p1, p2;
        CRect expected;
    };
    const Case cases[] = {
        {{5, 9}, {1, 2}, {1, 2, 5, 9}},
        {{1, 2}, {5, 9}, {1, 2, 5, 9}},
        {{1, 9}, {5, 2}, {1, 2, 5, 9}},
        {{-3, 4}, {-3, 4}, {-3, 4, -3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDataHelper::GetRect(c.p1, c.p2), c.expected) << c.p1.x << "," << c.p1.y;
}

TEST(DataHelperTest, RectInRectExcludesTheRightAndBottomEdges)
{
    const CRect outer(0, 0, 100, 50);
    struct Case {
        CRect inner;
        BOOL expected;
    };
    // An inner edge at 100 or 50 already lies outside, so the outer rectangle does not contain
    // itself and 0,0,99,49 is the largest that fits. The left and top edges, at 0, still count as
    // inside.
    const Case cases[] = {
        {outer, FALSE},
        {{0, 0, 99, 49}, TRUE},
        {{10, 10, 20, 20}, TRUE},
        {{10, 10, 100, 20}, FALSE},
        {{-1, 10, 20, 20}, FALSE},
        {{10, 10, 20, 50}, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDataHelper::RectInRect(c.inner, outer), c.expected)
            << c.inner.left << "," << c.inner.top << "," << c.inner.right << "," << c.inner.bottom;
}

TEST(DataHelperTest, SwapAndGetPoint)
{
    long a = 3;
    long b = -7;
    CDataHelper::Swap(a, b);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(CDataHelper::GetPoint(4, -2), CPoint(4, -2));
}

}  // namespace c_data_helper_test
