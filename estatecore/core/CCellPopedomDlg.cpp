/*
 * Shows one operator's rights as rows with edit and view check boxes and writes them back
 * together. OnInitDialog reads the stored rights and the rows, clicks change only the list's
 * cells, and Save copies the boxes into m_rows before handing them to SaveCellRights. The click
 * handlers keep the rule that an edit right implies a view right, and m_modified decides whether
 * closing asks first.
 */
#include "estatecore/core/CCellPopedomDlg.h"

#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"

BEGIN_MESSAGE_MAP(CCellPopedomDlg, CDialog)
    ON_NOTIFY(NM_CLICK, 3000, OnClickList)
    ON_NOTIFY(LVN_COLUMNCLICK, 3000, OnColumnClick)
    ON_BN_CLICKED(3147, OnSaveButton)
    ON_BN_CLICKED(3003, OnCancel)
END_MESSAGE_MAP()

void CCellPopedomDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 3000, m_list);
}

BOOL CCellPopedomDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_modified = false;
    CString title;
    title.Format("单元管理权限--%s", OperatorAccount(m_operatorId));
    SetWindowText(title);
    SetDlgItemText(3147, "保  存");
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
    const char* titles[] = {"小区", "区域", "单元/层", "编辑", "查看"};
    for (int column = 0; column < 5; ++column)
        m_list.AddColumn(titles[column], column, 80);

    // Read first: a right given meanwhile refuses the save rather than being lost.
    m_listed = StoredCellRights(m_operatorId);
    m_rows = LoadCellRights(m_operatorId);
    const CString checkBox = CListItemCheckBox::GenerateProperty();
    // Row n of the list stands for m_rows[n], and Save relies on that, so the list must keep this
    // order.
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const CellRightRow& right = m_rows[static_cast<size_t>(row)];
        m_list.AddItem(row, 0, right.estate);
        m_list.AddItem(row, 1, right.building);
        m_list.AddItem(row, 2, right.cell);
        m_list.AddItem(row, EditColumn, right.edit ? "1" : "0", checkBox);
        m_list.AddItem(row, ViewColumn, right.view ? "1" : "0", checkBox);
    }
    return TRUE;
}

bool CCellPopedomDlg::IsChecked(int row, int column) const
{
    return m_list.GetItemText(row, column) == CString("1");
}

void CCellPopedomDlg::SetChecked(int row, int column, bool checked)
{
    m_list.AddItem(row, column, checked ? "1" : "0", CListItemCheckBox::GenerateProperty());
}

// The box has toggled already: an edit right needs the view right.
void CCellPopedomDlg::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    const int row = click->iItem;
    // The row is -1 for a click outside the rows; clicks on cells without a check box leave
    // m_modified alone.
    if (row < 0 || row >= m_list.GetItemCount() || !m_list.IsCheckCell(row, click->iSubItem))
        return;
    m_modified = true;
    if (click->iSubItem == EditColumn && IsChecked(row, EditColumn))
        SetChecked(row, ViewColumn, true);
    else if (click->iSubItem == ViewColumn && !IsChecked(row, ViewColumn))
        SetChecked(row, EditColumn, false);
}

// One toggle value serves both headers.
void CCellPopedomDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    // Flipped before the column is checked, so a click on another header turns it too. From 0, a
    // click on the edit header ticks both columns; a click on the view header next clears both.
    m_headerToggle = m_headerToggle ? 0 : 1;
    if (column != EditColumn && column != ViewColumn)
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        SetChecked(row, ViewColumn, m_headerToggle);
        // Ticking view leaves edit as it is, but clearing view must clear edit as well.
        if (column == EditColumn || m_headerToggle == 0)
            SetChecked(row, EditColumn, m_headerToggle);
    }
    m_modified = true;
}

void CCellPopedomDlg::OnSaveButton()
{
    if (ShowNotice(this, {"确认要保存此设置吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) == IDOK)
        Save();
}

void CCellPopedomDlg::Save()
{
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        m_rows[static_cast<size_t>(row)].edit = IsChecked(row, EditColumn);
        m_rows[static_cast<size_t>(row)].view = IsChecked(row, ViewColumn);
    }
    bool saved = false;
    ShowNotice(this, SaveCellRights(m_operatorId, m_listed, m_rows, saved));
    // After a refused save the rights still count as modified, so closing asks again.
    m_modified = !saved;
}

void CCellPopedomDlg::OnCancel()
{
    if (m_modified && WantsToSave(this, {"是否保存所做的修改？", NoticeIcon::Question}, MB_OKCANCEL))
        Save();
    EndDialog(IDCANCEL);
}
