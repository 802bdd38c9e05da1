/*
 * Keeps names and values in two arrays under one shared index, filled from the front by Push and
 * never read past iAllCount.
 */
#include "porter/CValue.h"

CValue& CValue::GetValueStore()
{
    static CValue store;
    return store;
}

bool CValue::Push(const CString& name, const CString& value)
{
    if (iAllCount >= kMaxCount)
        return false;
    m_names[iAllCount] = name;
    m_values[iAllCount] = value;
    ++iAllCount;
    return true;
}

CString CValue::GetName(int index) const
{
    // The -1 of a failed FindName ends here as an empty string.
    return index >= 0 && index < iAllCount ? m_names[index] : CString();
}

CString CValue::GetValue(int index) const
{
    return index >= 0 && index < iAllCount ? m_values[index] : CString();
}

int CValue::FindName(const CString& name) const
{
    for (int index = 0; index < iAllCount; ++index) {
        if (m_names[index] == name)
            return index;
    }
    return -1;
}
