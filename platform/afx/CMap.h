/*
 * Wraps a std::map and exposes its entries through opaque positions, each being the address of a
 * stored key and value pair. A walk starts at GetStartPosition and calls GetNextAssoc until the
 * position is null. The order comes from KEY's operator<.
 */
#pragma once
// CMap: a dictionary with unique keys, walked with POSITION values in key order.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <cstddef>
#include <map>
#include <stdexcept>

template <typename KEY, typename ARG_KEY, typename VALUE, typename ARG_VALUE>
class CMap {
public:
    using INT_PTR = std::ptrdiff_t;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const auto found = m_items.find(key);
        if (found == m_items.end())
            return FALSE;
        // Reached only on a hit, so a failed lookup leaves the caller's value as it was.
        value = found->second;
        return TRUE;
    }
    // A new key first gets a default value that is then assigned over; an existing value is
    // replaced.
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_items[key] = value; }
    // The value for key, added value-initialised when missing.
    VALUE& operator[](ARG_KEY key) { return m_items[key]; }
    BOOL RemoveKey(ARG_KEY key) { return m_items.erase(key) > 0 ? TRUE : FALSE; }
    void RemoveAll() { m_items.clear(); }

    POSITION GetStartPosition() const { return toPosition(m_items.begin()); }
    // Gives the entry at position; position moves to the next one (nullptr at the end).
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
    {
        if (!position)
            throw std::out_of_range("CMap has no entry there");
        const auto& entry = *reinterpret_cast<const typename Items::value_type*>(position);
        key = entry.first;
        value = entry.second;
        // The position is an address, not an iterator, so the key is looked up again to reach its
        // successor.
        position = toPosition(std::next(m_items.find(entry.first)));
    }

private:
    using Items = std::map<KEY, VALUE>;

    // Map entries stay in place when others come and go, so the address holds until its own entry
    // is erased.
    POSITION toPosition(typename Items::const_iterator at) const
    {
        return at == m_items.end() ? nullptr
                                   : reinterpret_cast<POSITION>(const_cast<typename Items::value_type*>(&*at));
    }

    Items m_items;
};

using CMapStringToString = CMap<CString, const CString&, CString, const CString&>;
using CMapStringToPtr = CMap<CString, const CString&, void*, void*>;
