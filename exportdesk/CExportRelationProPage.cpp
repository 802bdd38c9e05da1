/*
 * Lists the relations between the tables chosen earlier and turns the ticked ones into
 * g_ExportRelationLst. Showing the page reloads the rows from ENTITYRELATION, clicks keep the two
 * check columns consistent, and Next copies the ticks into the records and collects them. It reads
 * g_ExportTableLst, so the table page has to have filled that list before. The rows and the global
 * list hold plain pointers to records owned by m_RelationLst, so all three have to be emptied
 * together.
 */
#include "exportdesk/CExportRelationProPage.h"

#include "exportdesk/ExportPages.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/RowGate.h"

BEGIN_MESSAGE_MAP(CExportRelationProPage, CPropertyPage)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(NM_CLICK, 12002, OnClickExportRelationList)
    ON_NOTIFY(NM_DBLCLK, 12002, OnDblclkExportRelationList)
END_MESSAGE_MAP()

CExportRelationProPage::CExportRelationProPage() : CPropertyPage(12001) {}

CExportRelationProPage::~CExportRelationProPage()
{
    // This also empties g_ExportRelationLst, so the selection can be read only while the page
    // exists.
    DeleteRelationLst();
}

void CExportRelationProPage::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 12002, m_ListCtrl);
}

BOOL CExportRelationProPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_ListCtrl to its window; styles and
    // columns need that first.
    CPropertyPage::OnInitDialog();
    m_ListCtrl.SetExtendedStyle(LVS_EX_GRIDLINES);
    const char* const titles[] = {"关系名称", "实体1", "实体2", "导出实体关系", "导出对象关系"};
    for (int column = 0; column < 5; ++column)
        m_ListCtrl.AddColumn(titles[column], column, 100, -1, 15, 0);
    return TRUE;
}

BOOL CExportRelationProPage::OnSetActive()
{
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CExportRelationProPage::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    // Refilled at each showing, as the chosen tables may have changed on an earlier page; ticks
    // made here before are lost by it.
    if (show)
        FillListCtrl();
}

// Searches by entity name, not by table name, because ENTITY1 and ENTITY2 hold names such as 房屋;
// nullptr means that the entity type was not chosen.
const tagTableInfo* CExportRelationProPage::GetTableInfo(const CString& name)
{
    for (const tagTableInfo* table : g_ExportTableLst) {
        if (table->NAME == name)
            return table;
    }
    return nullptr;
}

// Only relations whose two entity types are both chosen are listed, all clear.
void CExportRelationProPage::FillListCtrl()
{
    DeleteRelationLst();
    // The old rows still carry the addresses of the records just freed, so they go before anything
    // reads their item data.
    m_ListCtrl.DeleteAll();
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery("SELECT ID, PID, NAME, ENTITY1, ENTITY2, ROLE1, ROLE2, RELATIONTYPE FROM ENTITYRELATION",
                           records);
    const CString check = CListItemCheckBox::GenerateProperty();
    for (; !records.IsEOF(); records.MoveNext()) {
        const tagTableInfo* first = GetTableInfo(records.GetCollectStr(3));
        const tagTableInfo* second = GetTableInfo(records.GetCollectStr(4));
        if (!first || !second)
            continue;
        auto relation = std::make_unique<tagRelationInfo>();
        relation->ID = records.GetCollectStr(0);
        relation->PID = records.GetCollectStr(1);
        relation->NAME = records.GetCollectStr(2);
        relation->ENTITY1 = records.GetCollectStr(3);
        relation->ENTITY2 = records.GetCollectStr(4);
        relation->ROLE1 = records.GetCollectStr(5);
        relation->ROLE2 = records.GetCollectStr(6);
        relation->RELATIONTYPE = records.GetCollectStr(7);
        // Uses the data flags the table page stored on Next: a table with rows related to one
        // without gives 0.
        relation->bObjectsAllowed = first->bExportData && second->bExportData ? 1 : 0;
        // Counted from the records kept so far, so a skipped relation leaves no gap: if the second
        // of three is skipped, the third gets row 1.
        const int row = static_cast<int>(m_RelationLst.size());
        m_ListCtrl.AddItem(row, 0, relation->NAME, CListItemText::GenerateProperty());
        m_ListCtrl.AddItem(row, 1, relation->ENTITY1, CListItemText::GenerateProperty());
        m_ListCtrl.AddItem(row, 2, relation->ENTITY2, CListItemText::GenerateProperty());
        m_ListCtrl.AddItem(row, 3, "0", check);
        m_ListCtrl.AddItem(row, 4, "0", check);
        m_ListCtrl.SetItemData(row, reinterpret_cast<DWORD_PTR>(relation.get()));
        m_RelationLst.push_back(std::move(relation));
    }
    records.CloseConnection();
}

void CExportRelationProPage::OnClickExportRelationList(NMHDR* notify, LRESULT* result)
{
    ChangeSelectState(reinterpret_cast<NMITEMACTIVATE*>(notify)->iSubItem);
    *result = 0;
}

void CExportRelationProPage::OnDblclkExportRelationList(NMHDR* notify, LRESULT* result)
{
    ChangeSelectState(reinterpret_cast<NMITEMACTIVATE*>(notify)->iSubItem);
    *result = 0;
}

// Object links need the relation, and both tables' rows.
void CExportRelationProPage::ChangeSelectState(int column)
{
    const int row = m_ListCtrl.GetSelectionMark();
    if (row < 0)
        return;
    const auto* relation = reinterpret_cast<const tagRelationInfo*>(m_ListCtrl.GetItemData(row));
    if (column == 3 && m_ListCtrl.GetItemText(row, 3) == CString("0"))
        SetCheckCell(m_ListCtrl, row, 4, false);
    // Returns before the last rule, so a click on column 4 of such a relation does not tick column
    // 3.
    if (relation->bObjectsAllowed == 0) {
        SetCheckCell(m_ListCtrl, row, 4, false);
        return;
    }
    // Applies also when column 4 ends up clear: the relation stays ticked without its links.
    if (column == 4)
        SetCheckCell(m_ListCtrl, row, 3, true);
}

LRESULT CExportRelationProPage::OnWizardNext()
{
    // Built anew, so going back and pressing Next again adds no duplicates.
    g_ExportRelationLst.clear();
    for (int row = 0; row < m_ListCtrl.GetItemCount(); ++row) {
        if (m_ListCtrl.GetItemText(row, 3) != CString("1"))
            continue;
        auto* relation = reinterpret_cast<tagRelationInfo*>(m_ListCtrl.GetItemData(row));
        relation->bExportEntityRelation = 1;
        relation->bExportObjectRelation = LeadingNumber(m_ListCtrl.GetItemText(row, 4));
        g_ExportRelationLst.push_back(relation);
    }
    return CPropertyPage::OnWizardNext();
}

// The chosen relations are this page's records: the selection goes with them.
void CExportRelationProPage::DeleteRelationLst()
{
    g_ExportRelationLst.clear();
    m_RelationLst.clear();
}
