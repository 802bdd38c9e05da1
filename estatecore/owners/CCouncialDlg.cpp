/*
 * Keeps the register of councils: a list, a form for one council and a tree of the buildings it
 * manages. m_rows runs parallel to the list and holds each council as it was read, while combo and
 * tree items carry indexes into m_estateIds and m_buildingIds. The Add and Modify buttons double
 * as confirm and cancel, their captions telling which; m_change is 0 for a new council and 1 for a
 * changed one. Save and OnDeleteButton tie their statements to the listed values, then bring list
 * and m_rows up to date together.
 */
#include "estatecore/owners/CCouncialDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_NUMBER = 4001,
    IDC_NAME = 3006,
    IDC_ESTATE = 3157,
    IDC_BUILDINGS = 19055,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3002,
    IDC_SELALL = 3140,
    IDC_UNSELALL = 19162,
    IDC_CLOSE = 3003
};

// The ids as a quoted IN list, starting with the empty literal.
CString QuotedIdsAfterEmpty(const std::vector<CString>& ids)
{
    // The leading empty literal keeps the SQL valid without ids: none gives in(''), a and b give
    // in('','a','b').
    CString list = "''";
    for (const CString& id : ids)
        list += ",'" + DoubleQuotes(id) + "'";
    return list;
}

std::vector<CString> SplitIds(const CString& joined)
{
    std::vector<CString> ids;
    CStringArray pieces;
    SplitToArray(joined, pieces);
    for (int i = 0; i < pieces.GetSize(); ++i) {
        // Empty pieces are dropped, so a council with an empty region gets no building ids instead
        // of one empty id.
        if (!pieces[i].IsEmpty())
            ids.push_back(pieces[i]);
    }
    return ids;
}

// The buildings' names in the order of the building query.
CString IDsToNames(const std::vector<CString>& ids)
{
    CString sql;
    // An id whose building no longer exists adds no name, so the result can hold fewer names than
    // there are ids.
    sql.Format("select name from building where id in(%s)", QuotedIdsAfterEmpty(ids));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    CString names;
    for (const auto& row : rows)
        names += (names.IsEmpty() ? "" : ",") + row[0];
    return names;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCouncialDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombo)
    ON_BN_CLICKED(IDC_SELALL, OnSelButton)
    ON_BN_CLICKED(IDC_UNSELALL, OnUselButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CCouncialDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_NUMBER, m_number);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_ESTATE, m_estate);
    DDX_Control(dx, IDC_BUILDINGS, m_buildings);
}

BOOL CCouncialDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(&m_list, "委员编号,委员名称,所属区域,区域分项", 80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    EnableCtrl(FALSE);
    // EnableCtrl has just switched both buttons on, so they are switched off after it. No row has
    // been clicked yet that they could act on.
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    CAdoRows estates;
    CAdoUtil::ReadRows("select name, id from estate", estates);
    for (const auto& estate : estates) {
        // The item data is the index the id gets in the next line, so the link holds even if the
        // combo orders its entries differently: the third estate read carries 2 wherever it
        // stands.
        m_estate.SetItemData(m_estate.AddString(estate[0]), m_estateIds.size());
        m_estateIds.push_back(estate[1]);
    }
    // The choice has to be made before FillTreeCtrl, which reads the combo to find the estate
    // whose buildings it shows.
    if (m_estate.GetCount() > 0)
        m_estate.SetCurSel(0);
    FillListCtrl();
    FillTreeCtrl();
    SetDlgItemText(IDC_DELETE, "删  除");
    SetDlgItemText(IDC_MODIFY, "修　改");
    SetDlgItemText(IDC_SELALL, "全选");
    SetDlgItemText(IDC_UNSELALL, "全消");
    m_change = 0;
    return TRUE;
}

CString CCouncialDlg::Caption(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CCouncialDlg::FillListCtrl()
{
    m_list.DeleteAllItems();
    m_rows.clear();
    CAdoRows councils;
    // The join drops a council whose estate is missing. The estate's name is read, not its id,
    // which is why AsListed has to look the estate up by name.
    CAdoUtil::ReadRows("select c.id, c.name, c.number, e.name, c.mngregion from \t\tcouncil c, estate e where "
                       "e.id=c.estateid",
                       councils);
    for (const auto& council : councils) {
        const std::vector<CString> buildings = SplitIds(council[4]);
        m_list.InsertItem(0, council[2]);
        m_list.SetItemText(0, 1, council[1]);
        m_list.SetItemText(0, 2, council[3]);
        m_list.SetItemText(0, 3, IDsToNames(buildings));
        // Inserted at the front like the list item, so one index serves both. The region is kept
        // twice: split for ticking buildings, and as the stored text for the comparison in
        // AsListed.
        m_rows.insert(m_rows.begin(), {council[0], buildings, council[1], council[2], council[3], council[4]});
    }
}

void CCouncialDlg::FillTreeCtrl()
{
    if (m_estate.GetCount() == 0)
        return;
    m_buildings.DeleteAllItems();
    m_buildingIds.clear();
    const int chosen = m_estate.GetCurSel();
    CString sql;
    // Without a selection GetCurSel gives -1, which must not be used as an item index; an empty id
    // is used instead.
    sql.Format("select name, id from building where pid='%s'",
               DoubleQuotes(chosen < 0 ? CString() : m_estateIds[m_estate.GetItemData(chosen)]));
    CAdoRows buildings;
    CAdoUtil::ReadRows(sql, buildings);
    for (const auto& building : buildings) {
        HTREEITEM item = m_buildings.InsertItem(building[0]);
        // The index is taken before the id is appended, so it points at the id added next.
        // Clearing tree and ids together above keeps the old indexes from surviving.
        m_buildings.SetItemData(item, m_buildingIds.size());
        m_buildingIds.push_back(building[1]);
    }
}

void CCouncialDlg::OnSelchangeEstateCombo()
{
    FillTreeCtrl();
}

void CCouncialDlg::OnSelButton()
{
    CheckRootItems(&m_buildings, TRUE);
}

void CCouncialDlg::OnUselButton()
{
    CheckRootItems(&m_buildings, FALSE);
}

void CCouncialDlg::EnableCtrl(BOOL enable)
{
    for (int id : {IDC_NAME, IDC_NUMBER, IDC_BUILDINGS, IDC_ESTATE, IDC_SELALL, IDC_UNSELALL})
        GetDlgItem(id)->EnableWindow(enable);
    // The captions also serve as state: the handlers for Add, Modify and list clicks compare them.
    // A changed text, even its wide space, has to be changed in those comparisons too.
    SetDlgItemText(IDC_ADD, enable ? "确　定" : "添　加");
    SetDlgItemText(IDC_MODIFY, enable ? "取　消" : "修　改");
    // Modify stays on in both modes because it is the cancel button during editing. Delete is off
    // while editing. Callers that leave no council to act on switch both off afterwards.
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(enable ? FALSE : TRUE);
}

void CCouncialDlg::EmptyForm()
{
    m_number.SetWindowText("");
    m_name.SetWindowText("");
    CheckRootItems(&m_buildings, FALSE);
}

void CCouncialDlg::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    m_currentRow = m_list.GetSelectionMark();
    if (m_currentRow < 0 || m_currentRow >= m_list.GetItemCount()) {
        EmptyForm();
        GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
        return;
    }
    const int row = m_currentRow;
    if (Caption(IDC_ADD) == "确　定" && WantsToSave(this, {"是否保存当前的设置？", NoticeIcon::Question, "提示"}) &&
        !Save())
        return;
    // A Save that adds a council moves m_currentRow to the new last row, so the clicked row is put
    // back. Its index is still right, as the new row was appended behind it.
    m_currentRow = row;
    EnableCtrl(FALSE);
    m_number.SetWindowText(m_list.GetItemText(row, 0));
    m_name.SetWindowText(m_list.GetItemText(row, 1));
    m_estate.SetCurSel(m_estate.FindString(-1, m_list.GetItemText(row, 2)));
    // Goes between choosing the estate and ticking: it reads the combo's choice and creates the
    // items the loop below walks through.
    FillTreeCtrl();
    const std::vector<CString>& managed = m_rows[static_cast<size_t>(row)].buildings;
    for (HTREEITEM item = m_buildings.GetRootItem(); item; item = m_buildings.GetNextSiblingItem(item)) {
        const CString& id = m_buildingIds[m_buildings.GetItemData(item)];
        // Compared by id, so buildings of the same name are kept apart. Each item is set either
        // way, checked or unchecked.
        m_buildings.SetCheck(item, std::find(managed.begin(), managed.end(), id) != managed.end());
    }
}

void CCouncialDlg::OnAddButton()
{
    if (Caption(IDC_ADD) == "添　加") {
        EmptyForm();
        EnableCtrl(TRUE);
        // No row belongs to a new council; Save then works with an empty council id until it has
        // added the row.
        m_currentRow = -1;
        m_change = 0;
        return;
    }
    // The button now reads as confirm. After a refused save the form stays open with what was
    // typed.
    if (Save())
        EnableCtrl(FALSE);
}

void CCouncialDlg::OnModifyButton()
{
    if (Caption(IDC_MODIFY) == "修　改") {
        EnableCtrl(TRUE);
        // EnableCtrl opened the number as well, so it is locked again here; a change keeps the
        // number, and FormRefusal looks for a duplicate number only when adding.
        m_number.EnableWindow(FALSE);
        m_change = 1;
        return;
    }
    // Cancel: nothing is written and the typed texts stay in the locked form. Modify and Delete
    // stay off until a row is clicked.
    EnableCtrl(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    m_change = 0;
}

void CCouncialDlg::GetIDsNamesFromTree(CString& ids, CString& names) const
{
    for (HTREEITEM item = m_buildings.GetRootItem(); item; item = m_buildings.GetNextSiblingItem(item)) {
        if (!m_buildings.GetCheck(item))
            continue;
        // Appends to the strings passed in, so the caller must hand over empty ones. Ids and names
        // grow in the same order: ticking the first and third building gives "id1,id3" and their
        // two names.
        ids += (ids.IsEmpty() ? "" : ",") + m_buildingIds[m_buildings.GetItemData(item)];
        names += (names.IsEmpty() ? "" : ",") + m_buildings.GetItemText(item);
    }
}

Notice CCouncialDlg::Refusal(const char* text, CWnd* focus, bool selectText)
{
    focus->SetFocus();
    // The cast demands an edit control. The calls that ask for selected text pass m_number or
    // m_name, never the combo or the tree.
    if (selectText)
        static_cast<CEdit*>(focus)->SetSel(0, -1);
    return {text, NoticeIcon::Information, "提示"};
}

Notice CCouncialDlg::FormRefusal(const CString& number, const CString& name, const CString& estate, const CString& ids,
                                 const CString& councilId)
{
    // The checks run in a fixed order and the first failure decides the message and the focus. An
    // empty Notice at the end means nothing is refused.
    const bool adding = m_change == 0;
    if (number.IsEmpty())
        return Refusal("编号不能为空，请重新输入。", &m_number);
    CString sql;
    sql.Format("SELECT NUMBER FROM COUNCIL WHERE NUMBER = '%s'", DoubleQuotes(number));
    if (adding && !CAdoUtil::ExecuteString(sql).IsEmpty())
        return Refusal("编号已经存在，请重新填写编号！", &m_number, true);
    if (name.IsEmpty())
        return Refusal("名称不能为空，请重新输入。", &m_name);
    // A changed council is left out by its own id, so keeping its name is no duplicate. A new one
    // has no id yet and is compared with all councils.
    sql.Format("SELECT name FROM COUNCIL WHERE name = '%s' and id <> '%s'", DoubleQuotes(name),
               DoubleQuotes(adding ? CString() : councilId));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return Refusal("此委员会已经存在，请修改委员会名称！", &m_name, true);
    if (estate.IsEmpty())
        return Refusal("所属区域不能为空，请重新输入。", &m_estate);
    if (ids.IsEmpty())
        return Refusal("请确定有管理楼层或已选择了一管理楼层！", &m_buildings);
    return {};
}

CString CCouncialDlg::RowName(const CouncilRow& row)
{
    return "委员会“" + row.name + "”";
}

CString CCouncialDlg::AsListed(const CouncilRow& row)
{
    const RegisterTable table{"council", {"name", "number", "mngregion"}};
    // The list knows the estate only by name, so the condition finds its id through a subquery.
    // The three values after it must follow the column order of the table: name, number,
    // mngregion.
    const CString estate = FormatQuoted("estateid in (select id from estate where name = '%s')", row.estate);
    return ListedRowCondition(table, {estate, {row.name, row.number, row.region}});
}

BOOL CCouncialDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CString number, name, estate, ids, names;
    m_number.GetWindowText(number);
    m_name.GetWindowText(name);
    m_estate.GetWindowText(estate);
    GetIDsNamesFromTree(ids, names);
    const bool adding = m_change == 0;
    const CString councilId = m_currentRow < 0 ? CString() : m_rows[static_cast<size_t>(m_currentRow)].id;
    // Created once, before the write, so the inserted row and the entry in m_rows carry the same
    // id.
    const CString id = adding ? CMyHelper::CreateGUID() : councilId;
    const auto statements = [&] {
        // Needs a chosen estate, as the index comes from the current selection; FormRefusal turns
        // down an empty estate text.
        const CString estateId = m_estateIds[m_estate.GetItemData(m_estate.GetCurSel())];
        CString sql;
        if (adding) {
            sql.Format("insert into council(id, pid, name, number, EstateID,\t\t\tmngregion)values('%s', '%s', '%s', "
                       "'%s',\t\t\t'%s', '%s')",
                       id, "0", DoubleQuotes(name), DoubleQuotes(number), DoubleQuotes(estateId), DoubleQuotes(ids));
            return std::vector<RegisterStatement>{{sql, ""}};
        }
        // A council changed is written only while it is as the list read it.
        const CouncilRow& listed = m_rows[static_cast<size_t>(m_currentRow)];
        sql.Format("update council set name='%s',number='%s', estateid='%s', mngregion='%s' where id='%s'",
                   DoubleQuotes(name), DoubleQuotes(number), DoubleQuotes(estateId), DoubleQuotes(ids),
                   DoubleQuotes(id));
        // If the council was altered elsewhere since it was listed, the added condition matches no
        // row and the update writes nothing. The name goes along to identify the council.
        return std::vector<RegisterStatement>{{sql + " AND " + AsListed(listed), RowName(listed)}};
    };
    const Notice outcome = WriteRegisterRows([&] { return FormRefusal(number, name, estate, ids, councilId); },
                                             statements, {"保存失败！", "保存"});
    if (outcome) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    if (adding) {
        // A new council goes to the end of both the list and m_rows: with three rows present it
        // becomes index 3 in each. The lines below then fill it the same way as a changed one.
        m_currentRow = m_list.InsertItem(m_list.GetItemCount(), number);
        m_rows.emplace_back();
    }
    // Replaces the listed values with those just written. Left as they were, the next change or
    // delete of this council would compare with outdated values and match nothing.
    m_rows[static_cast<size_t>(m_currentRow)] = {id, SplitIds(ids), name, number, estate, ids};
    m_list.SetItemText(m_currentRow, 0, number);
    m_list.SetItemText(m_currentRow, 1, name);
    m_list.SetItemText(m_currentRow, 2, estate);
    m_list.SetItemText(m_currentRow, 3, IDsToNames(SplitIds(ids)));
    EnableCtrl(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    m_change = 0;
    return TRUE;
}

void CCouncialDlg::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？", "提示", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_list);
    // Each council goes only while it is as the list read it.
    std::vector<RegisterStatement> statements;
    for (int row : rows) {
        const CouncilRow& listed = m_rows[static_cast<size_t>(row)];
        statements.push_back({FormatQuoted("delete from council where id='%s'", listed.id) + " AND " + AsListed(listed),
                              RowName(listed)});
    }
    // Deleting needs no check of the form, so the refusal is empty. When the outcome is a notice,
    // list and m_rows stay as they are.
    const Notice outcome =
        WriteRegisterRows([] { return Notice(); }, [&] { return statements; }, {"删除失败！", "删除"});
    if (outcome) {
        ShowNotice(this, outcome);
        return;
    }
    // Goes from the last selected row to the first, so a removal does not shift those still to
    // come. With rows 1 and 3, removing 1 first would turn 3 into 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_list.DeleteItem(*row);
        m_rows.erase(m_rows.begin() + *row);
    }
    // The remaining rows may have moved up, so the old index no longer stands for the council
    // shown; the form is emptied with it.
    m_currentRow = -1;
    EmptyForm();
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}
