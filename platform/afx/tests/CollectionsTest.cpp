/*
 * Exercises the array, list and map containers through typical sequences of edits. The helpers
 * items and forward copy a container into a std::vector, so that its whole content and order can
 * be compared in one step. Lists and maps are walked with a POSITION that the container advances
 * itself and that becomes null at the end. Each check builds on the edits before it, so the order
 * of the statements matters.
 */
#include "platform/afx/CArray.h"
#include "platform/afx/CList.h"
#include "platform/afx/CMap.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace collections_test {

std::vector<CString> items(const CStringArray& array)
{
    std::vector<CString> out;
    for (CStringArray::INT_PTR i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i]);
    return out;
}

std::vector<CString> forward(const CStringList& list)
{
    std::vector<CString> out;
    // GetNext returns the element at p and moves p on, so the loop has no step of its own; an
    // empty list starts with null.
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(list.GetNext(p));
    return out;
}

using Strings = std::vector<CString>;

TEST(CArray, EditsByIndex)
{
    CStringArray a;
    EXPECT_EQ(a.Add("一"), 0);
    EXPECT_EQ(a.Add("三"), 1);
    a.InsertAt(1, "二");
    // The third argument is a repeat count: two copies go in front and the present elements move
    // up by two.
    a.InsertAt(0, "零", 2);
    EXPECT_EQ(items(a), (Strings{"零", "零", "一", "二", "三"}));
    a.RemoveAt(0, 2);
    // A count that runs past the end is cut to what is there: from "一", "二", "三" only the first
    // element stays.
    a.RemoveAt(1, 99);
    EXPECT_EQ(items(a), (Strings{"一"}));
    // Index 2 lies beyond the single element, so the array grows to three and the gap at index 1
    // holds an empty string.
    a.SetAtGrow(2, "c");
    EXPECT_EQ(items(a), (Strings{"一", "", "c"}));
    EXPECT_EQ(a.GetUpperBound(), 2);

    CStringArray b;
    b.Add("x");
    // Append returns the index of the first element added, here 1, because b already held "x".
    EXPECT_EQ(b.Append(a), 1);
    EXPECT_EQ(b.GetSize(), 4);
    b.Copy(a);
    EXPECT_EQ(items(b), items(a));

    CDWordArray numbers;
    numbers.SetSize(3);
    numbers[1] = 7;
    EXPECT_EQ(numbers.GetAt(0), 0u);
    EXPECT_EQ(numbers.GetAt(1), 7u);
}

TEST(CArray, RejectsIndexesOutside)
{
    CUIntArray a;
    a.Add(1);
    // With one element, index 1 equals the size and is already outside.
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a[-1], std::out_of_range);
    // Only an excessive count is tolerated; a start index outside the array throws.
    EXPECT_THROW(a.RemoveAt(3), std::out_of_range);
    EXPECT_THROW(a.InsertAt(-1, 5), std::out_of_range);
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CList, WalksAndEditsByPosition)
{
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    // The position stays valid while neighbours are inserted around it, and the later Find returns
    // the same one.
    const POSITION d = list.AddTail("d");
    list.InsertBefore(d, "c");
    list.InsertAfter(d, "e");
    EXPECT_EQ(forward(list), (Strings{"a", "b", "c", "d", "e"}));

    std::vector<CString> backward;
    for (POSITION p = list.GetTailPosition(); p;)
        backward.push_back(list.GetPrev(p));
    EXPECT_EQ(backward, (Strings{"e", "d", "c", "b", "a"}));

    EXPECT_EQ(list.Find("d"), d);
    EXPECT_EQ(list.Find("a", list.GetHeadPosition()), nullptr) << "search starts after the given position";
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), CString("c"));
    EXPECT_EQ(list.FindIndex(5), nullptr);

    // From here on d refers to a removed element and must not be used again.
    list.RemoveAt(d);
    list.SetAt(list.GetHeadPosition(), "A");
    EXPECT_EQ(list.RemoveHead(), CString("A"));
    EXPECT_EQ(list.RemoveTail(), CString("e"));
    EXPECT_EQ(forward(list), (Strings{"b", "c"}));
    EXPECT_EQ(list.GetCount(), 2);

    // The copy has its own elements, so clearing the original leaves it intact.
    const CStringList copy = list;
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(forward(copy), (Strings{"b", "c"}));
    EXPECT_THROW(list.GetHead(), std::out_of_range);
}

TEST(CList, OfPointersKeepsThePointers)
{
    int a = 1, b = 2;
    CPtrList list;
    list.AddTail(&a);
    list.AddTail(&b);
    EXPECT_EQ(list.GetHead(), &a);
    // Pointers are found by address, not by the value they point to.
    EXPECT_NE(list.Find(&b), nullptr);
}

TEST(CMap, LookupSetRemoveAndWalk)
{
    CMapStringToString map;
    map.SetAt("k1", "一");
    map["k2"] = "二";
    // Setting an existing key replaces its value, so the count stays at 2.
    map.SetAt("k1", "壹");
    CString value;
    EXPECT_TRUE(map.Lookup("k1", value));
    EXPECT_EQ(value, CString("壹"));
    EXPECT_FALSE(map.Lookup("K1", value)) << "keys are case-sensitive";
    EXPECT_EQ(map.GetCount(), 2);

    // Collected in a sorted map so that the check doesn't depend on the order of the walk.
    std::map<CString, CString> seen;
    for (POSITION p = map.GetStartPosition(); p;) {
        CString key;
        map.GetNextAssoc(p, key, value);
        seen[key] = value;
    }
    EXPECT_EQ(seen, (std::map<CString, CString>{{"k1", "壹"}, {"k2", "二"}}));

    EXPECT_TRUE(map.RemoveKey("k1"));
    EXPECT_FALSE(map.RemoveKey("k1"));
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    CMapStringToPtr pointers;
    int x = 0;
    pointers.SetAt("x", &x);
    void* found = nullptr;
    EXPECT_TRUE(pointers.Lookup("x", found));
    EXPECT_EQ(found, &x);
}

}  // namespace collections_test
