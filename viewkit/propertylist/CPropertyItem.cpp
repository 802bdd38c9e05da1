/*
 * Stores the constructor's arguments in a property item; the font height, colour, expanded flag
 * and remaining fields keep their in-class initial state.
 */
#include "viewkit/propertylist/CPropertyItem.h"

CPropertyItem::CPropertyItem(const CString& propName, const CString& curValue, int nItemType, const CString& cmbItems,
                             int nLocked, int nGroupHead, int nGroup, int nEditable)
    : m_propName(propName), m_curValue(curValue), m_nItemType(nItemType), m_cmbItems(cmbItems), m_nLocked(nLocked),
      m_nEditable(nEditable), m_nGroupHead(nGroupHead), m_nGroup(nGroup)
{
}
