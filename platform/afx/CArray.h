/*
 * Wraps a std::vector behind signed indexes. Reads and writes by index pass through checked(),
 * while SetAtGrow and InsertAt first extend the array when the index lies beyond it. GetData skips
 * the check, and a pointer or reference into the array is good only until a call that changes its
 * size.
 */
#pragma once
// CArray: a growable array addressed by index; out-of-range indexes throw
// std::out_of_range.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray {
public:
    using INT_PTR = std::ptrdiff_t;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New elements are value-initialised; growBy is accepted for compatibility.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        // A negative size counts as 0; a smaller size drops the elements at the end.
        m_items.resize(static_cast<size_t>(std::max<INT_PTR>(newSize, 0)));
    }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return m_items[checked(index)]; }
    TYPE& ElementAt(INT_PTR index) { return m_items[checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { ElementAt(index) = element; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    // Sets the element at index, growing the array to reach it.
    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        // With 2 elements and index 5 the array grows to 6, and elements 2 to 4 hold default
        // values. A negative index skips the growth and throws in SetAt.
        if (index >= GetSize())
            SetSize(index + 1);
        SetAt(index, element);
    }
    INT_PTR Add(ARG_TYPE element)
    {
        m_items.push_back(element);
        return GetUpperBound();
    }
    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& other)
    {
        const INT_PTR first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CArray& other) { m_items = other.m_items; }
    // Inserting past the end grows the array up to the index first.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0)
            throw std::out_of_range("CArray index");
        // With 2 elements and index 4 the array first grows to 4, and the new element becomes the
        // fifth. A count of 0 or less inserts nothing, but this growth remains.
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(std::max<INT_PTR>(count, 0)), element);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        const auto from = m_items.begin() + static_cast<std::ptrdiff_t>(checked(index));
        // The count is cut to what is left: with 5 elements, RemoveAt(3, 10) removes two.
        m_items.erase(from, from + std::clamp<INT_PTR>(count, 0, GetSize() - index));
    }

private:
    size_t checked(INT_PTR index) const
    {
        // Tested while still signed, since a negative index would turn into a huge size_t.
        if (index < 0 || index >= GetSize())
            throw std::out_of_range("CArray index");
        return static_cast<size_t>(index);
    }

    std::vector<TYPE> m_items;
};

using CStringArray = CArray<CString, const CString&>;
using CPtrArray = CArray<void*, void*>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
