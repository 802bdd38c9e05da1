/*
 * Loads the entity types when the dialog is created, shows each as a row with two check boxes, and
 * on Next writes the boxes back into the records and publishes the chosen ones in
 * g_ExportTableLst. Clicks pass through ChangeSelectState, which brings the two boxes of a row
 * back into agreement. As coming back to the page does not reload the rows, ticks survive moving
 * between pages. The rows and the global list point to records owned by m_TableLst, which must
 * outlive their use.
 */
#include "exportdesk/CExportTableProPage.h"

#include "exportdesk/ExportPages.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/RowGate.h"

BEGIN_MESSAGE_MAP(CExportTableProPage, CPropertyPage)
    ON_NOTIFY(NM_CLICK, 12003, OnClickExportTableList)
    ON_NOTIFY(NM_DBLCLK, 12003, OnDblclkExportTableList)
END_MESSAGE_MAP()

CExportTableProPage::CExportTableProPage() : CPropertyPage(107) {}

CExportTableProPage::~CExportTableProPage()
{
    // The global list would otherwise keep the addresses of freed records; an export has to run
    // before the page goes.
    DeleteTableLst();
}

void CExportTableProPage::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 12003, m_ListCtrl);
}

BOOL CExportTableProPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Fills m_TableLst, from which FillListCtrl builds the rows below, so it has to come first.
    Open();
    m_ListCtrl.SetExtendedStyle(LVS_EX_GRIDLINES);
    m_ListCtrl.AddColumn("表名", 0, 140, -1, 15, 0);
    m_ListCtrl.AddColumn("实体名称", 1, 140, -1, 15, 0);
    m_ListCtrl.AddColumn("导出结构", 2, 95, -1, 15, 0);
    m_ListCtrl.AddColumn("导出数据", 3, 95, -1, 15, 0);
    FillListCtrl();
    return TRUE;
}

BOOL CExportTableProPage::OnSetActive()
{
    // Next alone, as no page comes before this one.
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CExportTableProPage::Open()
{
    DeleteTableLst();
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery("SELECT ID, PID, NAME, TABLENAME FROM ENTITYTYPE", records);
    for (; !records.IsEOF(); records.MoveNext()) {
        auto table = std::make_unique<tagTableInfo>();
        table->ID = records.GetCollectStr(0);
        table->PID = records.GetCollectStr(1);
        table->NAME = records.GetCollectStr(2);
        table->TABLENAME = records.GetCollectStr(3);
        const int isDefault = IsDefaultTableName(table->TABLENAME) ? 1 : 0;
        // All three flags start equal: ENUMERATEMAIN begins as 1, 1, 1 and FLAT as 0, 0, 0.
        table->bExportData = table->bExportStructure = table->bDefaultTable = isDefault;
        m_TableLst.push_back(std::move(table));
    }
    records.CloseConnection();
}

void CExportTableProPage::FillListCtrl()
{
    const CString check = CListItemCheckBox::GenerateProperty();
    for (size_t index = 0; index < m_TableLst.size(); ++index) {
        const int row = static_cast<int>(index);
        tagTableInfo* table = m_TableLst[index].get();
        m_ListCtrl.AddItem(row, 0, table->TABLENAME, CListItemText::GenerateProperty());
        m_ListCtrl.AddItem(row, 1, table->NAME, CListItemText::GenerateProperty());
        m_ListCtrl.AddItem(row, 2, table->bExportStructure ? "1" : "0", check);
        m_ListCtrl.AddItem(row, 3, table->bExportData ? "1" : "0", check);
        // The row carries its record's address, by which ChangeSelectState and SetTableInfo get
        // from a row back to the table.
        m_ListCtrl.SetItemData(row, reinterpret_cast<DWORD_PTR>(table));
    }
}

void CExportTableProPage::OnClickExportTableList(NMHDR* notify, LRESULT* result)
{
    const int column = reinterpret_cast<NMITEMACTIVATE*>(notify)->iSubItem;
    // A negative sub item names no column, so such a click leaves the boxes alone.
    if (column >= 0)
        ChangeSelectState(column);
    *result = 0;
}

void CExportTableProPage::OnDblclkExportTableList(NMHDR* notify, LRESULT* result)
{
    ChangeSelectState(reinterpret_cast<NMITEMACTIVATE*>(notify)->iSubItem);
    *result = 0;
}

// The model's own tables stay chosen with their rows; rows need the structure, and
// a table without its structure has no rows.
void CExportTableProPage::ChangeSelectState(int column)
{
    const int row = m_ListCtrl.GetSelectionMark();
    if (row < 0)
        return;
    const auto* table = reinterpret_cast<const tagTableInfo*>(m_ListCtrl.GetItemData(row));
    if (table->bDefaultTable) {
        SetCheckCell(m_ListCtrl, row, 2, true);
        SetCheckCell(m_ListCtrl, row, 3, true);
    } else if (column == 3) {
        // Applies whether the data box ends up set or clear, so clearing it leaves the structure
        // chosen.
        SetCheckCell(m_ListCtrl, row, 2, true);
    } else if (column == 2 && m_ListCtrl.GetItemText(row, 2) == CString("0")) {
        SetCheckCell(m_ListCtrl, row, 3, false);
    }
}

void CExportTableProPage::SetTableInfo(int row)
{
    auto* table = reinterpret_cast<tagTableInfo*>(m_ListCtrl.GetItemData(row));
    // Both flags are stored even for a table that is left out; the structure flag alone decides
    // whether it enters the list.
    table->bExportData = LeadingNumber(m_ListCtrl.GetItemText(row, 3));
    table->bExportStructure = LeadingNumber(m_ListCtrl.GetItemText(row, 2));
    if (table->bExportStructure)
        g_ExportTableLst.push_back(table);
}

LRESULT CExportTableProPage::OnWizardNext()
{
    // Starts from an empty list, so pressing Next a second time does not list a table twice.
    g_ExportTableLst.clear();
    for (int row = 0; row < m_ListCtrl.GetItemCount(); ++row)
        SetTableInfo(row);
    return CPropertyPage::OnWizardNext();
}

// The chosen tables are this page's records: the selection goes with them.
void CExportTableProPage::DeleteTableLst()
{
    g_ExportTableLst.clear();
    m_TableLst.clear();
}
