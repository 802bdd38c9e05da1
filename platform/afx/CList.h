/*
 * Keeps elements in separately allocated nodes chained both ways and hands out node addresses as
 * opaque positions. Insertions end in link and removals in unlink, so those two alone keep head,
 * tail, neighbours and count in step. Access to an element through a position or an end passes
 * through require, which turns null into an exception.
 */
#pragma once
// CList: a doubly linked list walked with POSITION values that stay valid
// until their own element is removed.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <cstddef>
#include <stdexcept>

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList {
public:
    using INT_PTR = std::ptrdiff_t;

    CList() = default;
    CList(const CList& other) { AddTail(other); }
    CList& operator=(const CList& other)
    {
        // Without this test, assigning a list to itself would empty the source before it is
        // copied.
        if (this != &other) {
            RemoveAll();
            AddTail(other);
        }
        return *this;
    }
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return require(m_head)->data; }
    const TYPE& GetHead() const { return require(m_head)->data; }
    TYPE& GetTail() { return require(m_tail)->data; }
    const TYPE& GetTail() const { return require(m_tail)->data; }
    TYPE RemoveHead()
    {
        // The copy is taken before unlink deletes the node. On an empty list GetHead throws first,
        // so unlink is not reached with null.
        TYPE data = GetHead();
        unlink(m_head);
        return data;
    }
    TYPE RemoveTail()
    {
        TYPE data = GetTail();
        unlink(m_tail);
        return data;
    }

    // On an empty list the head position is null, which InsertBefore accepts, so no special case
    // is needed.
    POSITION AddHead(ARG_TYPE element) { return InsertBefore(GetHeadPosition(), element); }
    POSITION AddTail(ARG_TYPE element) { return InsertAfter(GetTailPosition(), element); }
    void AddTail(const CList& other)
    {
        for (Node* n = other.m_head; n; n = n->next)
            AddTail(n->data);
    }
    void RemoveAll()
    {
        while (m_head)
            unlink(m_head);
    }

    POSITION GetHeadPosition() const { return toPosition(m_head); }
    POSITION GetTailPosition() const { return toPosition(m_tail); }
    // The element at position; position moves to the next (or previous) one.
    TYPE& GetNext(POSITION& position) { return step(position, true); }
    // The cast only lets both versions share step, which changes the caller's position and not the
    // list.
    const TYPE& GetNext(POSITION& position) const { return const_cast<CList*>(this)->step(position, true); }
    TYPE& GetPrev(POSITION& position) { return step(position, false); }
    const TYPE& GetPrev(POSITION& position) const { return const_cast<CList*>(this)->step(position, false); }
    TYPE& GetAt(POSITION position) { return require(toNode(position))->data; }
    const TYPE& GetAt(POSITION position) const { return require(toNode(position))->data; }
    void SetAt(POSITION position, ARG_TYPE element) { GetAt(position) = element; }
    void RemoveAt(POSITION position) { unlink(require(toNode(position))); }

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE element)
    {
        // For a null position, next is the old head and its prev is null, so the new node becomes
        // the head. On an empty list both are null and it becomes head and tail.
        Node* next = position ? toNode(position) : m_head;
        return link(next ? next->prev : nullptr, next, element);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE element)
    {
        Node* prev = position ? toNode(position) : m_tail;
        return link(prev, prev ? prev->next : m_head, element);
    }

    // The first element equal to value after startAfter (or from the head).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // The search begins one past startAfter, so passing back the last result finds the next
        // match, not the same one.
        for (Node* n = startAfter ? toNode(startAfter)->next : m_head; n; n = n->next) {
            if (n->data == value)
                return toPosition(n);
        }
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0)
            return nullptr;
        Node* n = m_head;
        // Index 2 takes two steps from the head. An index at or past the count runs off the end
        // and gives null.
        while (n && index-- > 0)
            n = n->next;
        return toPosition(n);
    }

private:
    struct Node {
        Node* prev;
        Node* next;
        TYPE data;
    };

    static POSITION toPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* toNode(POSITION position) { return reinterpret_cast<Node*>(position); }
    // Detects only null; a position whose element was removed must not be passed in.
    static Node* require(Node* node)
    {
        if (!node)
            throw std::out_of_range("CList has no element there");
        return node;
    }

    TYPE& step(POSITION& position, bool forward)
    {
        Node* n = require(toNode(position));
        // Moves on before the element is handed back, so the caller may remove that element and
        // continue the walk.
        position = toPosition(forward ? n->next : n->prev);
        return n->data;
    }

    POSITION link(Node* prev, Node* next, ARG_TYPE element)
    {
        // If allocation or the element copy throws here, no neighbour has been touched and the
        // list is unchanged.
        Node* n = new Node{prev, next, element};
        (prev ? prev->next : m_head) = n;
        (next ? next->prev : m_tail) = n;
        ++m_count;
        return toPosition(n);
    }

    void unlink(Node* n)
    {
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

using CPtrList = CList<void*, void*>;
using CStringList = CList<CString, const CString&>;
