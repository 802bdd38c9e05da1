#pragma once
// The porter's option store: up to 11 name/value pairs in the order they were given.

#include "platform/afx/CString.h"

class CValue {
public:
    static constexpr int kMaxCount = 11;

    // The one store of the process.
    static CValue& GetValueStore();

    // False when the store is full; the pair is then not kept.
    bool Push(const CString& name, const CString& value);
    // "" for an index outside the store.
    CString GetName(int index) const;
    CString GetValue(int index) const;
    // The first pair of exactly that name; -1 when there is none.
    int FindName(const CString& name) const;
    // GetValue(FindName(name)): "" for an option that was not given.
    CString ValueOf(const CString& name) const { return GetValue(FindName(name)); }
    int GetCount() const { return iAllCount; }

private:
    CString m_names[kMaxCount];
    CString m_values[kMaxCount];
    int iAllCount = 0;
};
