#include "viewkit/CViewKitHelper.h"

#include "viewkit/ViewKitText.h"

using namespace viewkit;

CPtrList CViewKitHelper::m_lstNodeInfo;

CViewKitHelper::~CViewKitHelper()
{
    while (!m_lstNodeInfo.IsEmpty())
        delete static_cast<tagTreeNodeInfo*>(m_lstNodeInfo.RemoveHead());
}

void CViewKitHelper::GetReplaceString(CString& out, const CString* texts, int count)
{
    for (int i = 0; i < count; ++i)
        out += "'" + QuoteSql(texts[i]) + "',";
    out.TrimRight(u',');
}

tagTreeTableInfo* CViewKitHelper::CreateTreeTableInfo(CString table, CString keyColumn, CString displayColumn,
                                                      CString parentKeyColumn, CString other)
{
    return new tagTreeTableInfo{table, keyColumn, displayColumn, other, parentKeyColumn};
}

tagTreeNodeInfo* CViewKitHelper::CreateTreeNodeInfo(CString display, CString key, CString parentKey, CString table)
{
    auto* node = new tagTreeNodeInfo{key, parentKey, table, display};
    m_lstNodeInfo.AddTail(node);
    return node;
}

tagDropDownListTableInfo* CViewKitHelper::CreateDropDownListTableInfo(CString first, CString second, CString third)
{
    return new tagDropDownListTableInfo{first, third, second};
}
