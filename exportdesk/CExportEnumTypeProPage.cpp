/*
 * Lets the operator tick enumeration lists and turns the ticks into the shared selection
 * g_ExportEnumTypeLst. Open loads the records once when the dialog is set up; each showing of the
 * page then works out which lists the chosen tables need and fills the grid with those ticked.
 * While the page is up, g_ExportEnumTypeLst holds just these required lists, and ChangeSelectState
 * checks clicks against it. OnWizardNext replaces its content with the final choice read from the
 * grid.
 */
#include "exportdesk/CExportEnumTypeProPage.h"

#include "exportdesk/ExportPages.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CExportEnumTypeProPage, CPropertyPage)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(NM_CLICK, 12004, OnClickEnumtypeList)
    ON_NOTIFY(NM_DBLCLK, 12004, OnDblclkEnumtypeList)
END_MESSAGE_MAP()

CExportEnumTypeProPage::CExportEnumTypeProPage() : CPropertyPage(12002) {}

CExportEnumTypeProPage::~CExportEnumTypeProPage()
{
    DeleteEnumTypeLst();
}

void CExportEnumTypeProPage::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 12004, m_ListCtrl);
}

BOOL CExportEnumTypeProPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_ListCtrl.SetExtendedStyle(LVS_EX_GRIDLINES);
    m_ListCtrl.AddColumn("   枚举类型", 0, 210, -1, 15, 0);
    m_ListCtrl.AddColumn("    导出", 1, 210, -1, 15, 0);
    // Only the records are loaded here. The rows wait for OnShowWindow, because their ticks depend
    // on the tables chosen by then.
    Open();
    return TRUE;
}

BOOL CExportEnumTypeProPage::OnSetActive()
{
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CExportEnumTypeProPage::Open()
{
    DeleteEnumTypeLst();
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery("SELECT ID, PID, NAME FROM ENUMERATEMAIN", records);
    for (; !records.IsEOF(); records.MoveNext()) {
        auto list = std::make_unique<tagEnumTypeInfo>();
        list->ID = records.GetCollectStr(0);
        list->PID = records.GetCollectStr(1);
        list->NAME = records.GetCollectStr(2);
        m_EnumTypeLst.push_back(std::move(list));
    }
    records.CloseConnection();
}

void CExportEnumTypeProPage::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (!show)
        return;
    // Each showing starts again from the required lists, so ticks added by hand on an earlier
    // visit are not kept. Hiding returns above and leaves the selection for the pages that follow.
    g_ExportEnumTypeLst.clear();
    FillListCtrl();
}

// The lists the chosen tables' enumeration properties name come first into the selection.
void CExportEnumTypeProPage::InitExportEnumType()
{
    for (const tagTableInfo* table : g_ExportTableLst) {
        CString sql;
        sql.Format("SELECT ID, ENUMNAME FROM ENTITYPROPERTY WHERE PID = '%s' AND DATATYPE = '枚举'",
                   DoubleQuotes(table->ID));
        CAdoRecordSet records;
        CAdoUtil::ExecuteQuery(sql, records);
        for (; !records.IsEOF(); records.MoveNext()) {
            const CString name = records.GetCollectStr(1);
            // An empty or unknown ENUMNAME is skipped. Two properties naming the same list add it
            // twice, which does not matter to IsDefaultEnumType.
            tagEnumTypeInfo* list = name.IsEmpty() ? nullptr : GetEnumType(name);
            if (list)
                g_ExportEnumTypeLst.push_back(list);
        }
        records.CloseConnection();
    }
}

void CExportEnumTypeProPage::FillListCtrl()
{
    // Has to run before the loop, which takes the ticks from the selection filled here.
    InitExportEnumType();
    m_ListCtrl.DeleteAll();
    for (size_t index = 0; index < m_EnumTypeLst.size(); ++index) {
        const int row = static_cast<int>(index);
        tagEnumTypeInfo* list = m_EnumTypeLst[index].get();
        m_ListCtrl.AddItem(row, 0, list->NAME, CListItemText::GenerateProperty());
        SetCheckCell(m_ListCtrl, row, 1, IsDefaultEnumType(list->NAME));
        m_ListCtrl.SetItemData(row, reinterpret_cast<DWORD_PTR>(list));
    }
}

tagEnumTypeInfo* CExportEnumTypeProPage::GetEnumType(const CString& name) const
{
    for (const auto& list : m_EnumTypeLst) {
        if (list->NAME == name)
            return list.get();
    }
    return nullptr;
}

bool CExportEnumTypeProPage::IsDefaultEnumType(const CString& name) const
{
    return std::any_of(g_ExportEnumTypeLst.begin(), g_ExportEnumTypeLst.end(),
                       [&](const tagEnumTypeInfo* list) { return list->NAME == name; });
}

void CExportEnumTypeProPage::OnClickEnumtypeList(NMHDR*, LRESULT* result)
{
    ChangeSelectState();
    *result = 0;
}

// The second of two quick clicks arrives as a double click, so it needs the same check.
void CExportEnumTypeProPage::OnDblclkEnumtypeList(NMHDR*, LRESULT* result)
{
    ChangeSelectState();
    *result = 0;
}

// A list the chosen tables use cannot be cleared.
void CExportEnumTypeProPage::ChangeSelectState()
{
    // The mark is -1 when no row has been selected, and there is nothing to restore then.
    const int row = m_ListCtrl.GetSelectionMark();
    if (row >= 0 && IsDefaultEnumType(m_ListCtrl.GetItemText(row, 0)))
        SetCheckCell(m_ListCtrl, row, 1, true);
}

LRESULT CExportEnumTypeProPage::OnWizardNext()
{
    // Rebuilding from the rows also removes the duplicates InitExportEnumType may have left, as a
    // record has one row. A ticked cell reads "1", and the item data leads back to its record.
    g_ExportEnumTypeLst.clear();
    for (int row = 0; row < m_ListCtrl.GetItemCount(); ++row) {
        if (m_ListCtrl.GetItemText(row, 1) == CString("1"))
            g_ExportEnumTypeLst.push_back(reinterpret_cast<tagEnumTypeInfo*>(m_ListCtrl.GetItemData(row)));
    }
    return CPropertyPage::OnWizardNext();
}

// The chosen lists are this page's records: the selection goes with them.
void CExportEnumTypeProPage::DeleteEnumTypeLst()
{
    g_ExportEnumTypeLst.clear();
    m_EnumTypeLst.clear();
}
