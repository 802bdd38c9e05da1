/*
 * Lists the car spaces of one park and lets the operator add, change, delete and assign them to a
 * holder. The general form work is done by CListFormDlg; the overrides here supply its queries,
 * its checks and the extra statements that go with an insert or update. The holder's id is not a
 * form field: it travels in m_strOwnerID from the picker to AfterInsert or AfterUpdate, while
 * m_strListedOwnerID keeps the one read when the change began. m_strPID names the park and limits
 * the list, so it must be set before the list is filled.
 */
#include "estatecore/parking/CCarbarnDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/parking/CarSpaceWrites.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"

namespace first {

namespace {

enum : int { IDC_CARBARN_LIST = 4057, IDC_NUMBER = 4001, IDC_OWNERNAME = 4048, IDC_FIND = 4135, IDC_PARK = 4054 };

const char* const kParks = "select id, num from park order by num";

// The titles, the form fields and the columns of ListQuery share one order. The number comes
// first, and the code below relies on that wherever it reads column 0 or values[0].
ListFormLayout CarbarnLayout()
{
    return {IDC_CARBARN_LIST,
            "编号,面积,车位类型,车位地点,是否收费,业主姓名,备注",
            {{IDC_NUMBER, "NUM"},
             {3025, "AREA"},
             {4038, "TYPE"},
             {4039, "POSITION"},
             {4055, "ISCHARGE", "是否"},
             {IDC_OWNERNAME, "OWNERNAME"},
             {3015, "REMARK"}},
            0,
            listform::kCarbarnCaptions,
            "CARBARN",
            "车位",
            true,
            true};
}

}  // namespace

BEGIN_MESSAGE_MAP(CCarbarnDlg, CListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_CARBARN_LIST, OnClickCarbarnList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CARBARN_LIST, OnItemchangedCarbarnList)
    ON_BN_CLICKED(IDC_MODIFY_CANCEL, OnEditCarbarn)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_CBN_SELCHANGE(IDC_PARK, OnSelchangePark)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CCarbarnDlg::CCarbarnDlg(CWnd* parent) : CListFormDlg(4009, CarbarnLayout(), parent)
{
    m_strTitle = "车位信息";
}

CComboBox& CCarbarnDlg::Parents() const
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_PARK));
}

BOOL CCarbarnDlg::OnInitDialog()
{
    // The park given by the creator, else the first one: car spaces are
    // never written without a park.
    m_parks.Fill(Parents(), kParks, m_strPID);
    // Taken back from the combo box, since Fill may have chosen another park than the one asked
    // for. This comes before the base initialisation, so that a list loaded there is already that
    // of the chosen park.
    m_strPID = m_parks.Chosen(Parents());
    return CListFormDlg::OnInitDialog();
}

void CCarbarnDlg::OnSelchangePark()
{
    // When the open form could not be closed, the combo box is put back to the park still in
    // m_strPID, so that the form and the choice agree.
    if (!IsSave()) {
        m_parks.Fill(Parents(), kParks, m_strPID);
        return;
    }
    m_strPID = m_parks.Chosen(Parents());
    FillList();
    // The reloaded list belongs to another park, so the buttons that act on a chosen row are
    // disabled until a row is chosen again.
    EnableButton(IDC_DELETE, FALSE);
    EnableButton(IDC_MODIFY_CANCEL, FALSE);
}

void CCarbarnDlg::ClickAddButton()
{
    // The button's caption tells whether this click starts an add or saves one. The holder is
    // emptied only at the start; doing it at the save would lose the one just picked.
    if (Caption(IDC_ADD_SAVE) == m_layout.captions.add)
        m_strOwnerID.Empty();
    CListFormDlg::ClickAddButton();
}

void CCarbarnDlg::OnEditCarbarn()
{
    // Only the click that starts a change reads the holder. Both members start equal; OnFindButton
    // then alters m_strOwnerID alone, and AfterUpdate sees a new holder by their difference.
    if (Caption(IDC_MODIFY_CANCEL) == m_layout.captions.modify) {
        CString number;
        KeyEdit()->GetWindowText(number);
        CString sql;
        sql.Format("SELECT OWNERID FROM CARBARN WHERE NUM = '%s'", DoubleQuotes(number));
        m_strOwnerID = CAdoUtil::ExecuteString(sql);
        m_strListedOwnerID = m_strOwnerID;
    }
    OnEditButton();
}

void CCarbarnDlg::OnFindButton()
{
    COwnerDataDlg picker;
    picker.SetSelectOwnerID(m_strOwnerID);
    picker.DoModal();
    m_strOwnerID = picker.GetSelectOwnerID();
    CString sql;
    sql.Format("SELECT NAME FROM OWNERINFO WHERE ID = '%s'", DoubleQuotes(m_strOwnerID));
    // The box shows only the name; the link to the holder is the id in m_strOwnerID.
    SetDlgItemText(IDC_OWNERNAME, CAdoUtil::ExecuteString(sql));
}

CString CCarbarnDlg::ListQuery() const
{
    CString sql;
    sql.Format("SELECT NUM, AREA, TYPE, POSITION, ISCHARGE, OWNERNAME, REMARK FROM CARBARN WHERE PID = '%s'",
               DoubleQuotes(m_strPID));
    return sql;
}

// The car-space number names the car space in the fee, warning and refund
// tables: it is unique over all parks.
CString CCarbarnDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    sql.Format("SELECT ID FROM CARBARN WHERE NUM = '%s'", DoubleQuotes(key));
    return sql;
}

BOOL CCarbarnDlg::CheckRequired(const CStringArray& values)
{
    if (m_strPID.IsEmpty())
        return Refuse("对不起，请先选择停车场！");
    return values[0].IsEmpty() ? Refuse("对不起，编号不能为空！") : TRUE;
}

// The fee settings, holders' fee rows, payments, refunds and arrears name a
// car space by its number: a car space they name keeps it.
Notice CCarbarnDlg::CheckBeforeWrite(const CStringArray& values)
{
    if (m_nEdit != 1)
        return {};
    // The holder too is written only while it is the one the change read.
    CString holder;
    // isnull makes a car space without a holder match an empty m_strListedOwnerID. If the space
    // went from holder A to B since the change began, the count is 0 and the save is refused. This
    // is checked even when the number stays the same.
    holder.Format("SELECT count(*) FROM CARBARN WHERE %s AND isnull(OWNERID, '') = '%s'", ListedCondition(m_nEditRow),
                  DoubleQuotes(m_strListedOwnerID));
    if (CAdoUtil::ExecuteInt(holder) == 0)
        return ChangedMeanwhile({"保存失败", "保存"}, ListedName(m_nEditRow));
    const CString oldNumber = List()->GetItemText(m_nEditRow, 0);
    if (values[0] == oldNumber)
        return {};
    const CString number = DoubleQuotes(oldNumber);
    CString sql;
    // One row in any of the six tables is enough to hold the number fixed.
    sql.Format("SELECT count(*) FROM (SELECT id FROM carchargeitem WHERE carid = '%s' UNION ALL "
               "SELECT id FROM usercharge WHERE chargetype = '%s' UNION ALL "
               "SELECT id FROM propertyfee WHERE pid = '%s' UNION ALL "
               "SELECT id FROM refundmentc WHERE carnum = '%s' UNION ALL "
               "SELECT id FROM warninfo WHERE pid = '%s' UNION ALL "
               "SELECT id FROM oweinfo WHERE pid = '%s') AS named",
               number, number, number, number, number, number);
    return CAdoUtil::ExecuteInt(sql) > 0 ? Refusal("对不起，该车位已有费用记录，不能修改编号！") : Notice();
}

// Counts the park's car spaces afresh instead of adding one, so the stored amount does not depend
// on its earlier value. An update does not need it, as the number of spaces stays the same.
CString CCarbarnDlg::CountStatement() const
{
    CString sql;
    sql.Format("UPDATE PARK SET CBAMOUNT = (SELECT count(*) FROM CARBARN WHERE PID = '%s') WHERE ID = '%s'",
               DoubleQuotes(m_strPID), DoubleQuotes(m_strPID));
    return sql;
}

// A new car space gets what its tile shows: its number as its name, the
// green of new car spaces and the use "自用".
std::vector<CString> CCarbarnDlg::AfterInsert(const CString& id) const
{
    CString sql;
    sql.Format("UPDATE CARBARN SET OWNERID = '%s', NAME = NUM, COLOR = '0,255,0', usetype = '自用' WHERE ID = '%s'",
               DoubleQuotes(m_strOwnerID), DoubleQuotes(id));
    return {sql, CountStatement()};
}

// A new holder takes the car space's fee rows with it.
std::vector<CString> CCarbarnDlg::AfterUpdate(const CString& oldNumber, const CStringArray& stored) const
{
    CString sql;
    // The row already carries its new number at this point, so it is found by stored[0]; the old
    // number serves only the fee statements below.
    sql.Format("UPDATE CARBARN SET OWNERID = '%s' WHERE NUM = '%s' AND PID = '%s'", DoubleQuotes(m_strOwnerID),
               DoubleQuotes(stored[0]), DoubleQuotes(m_strPID));
    std::vector<CString> statements{sql};
    // With an unchanged holder the fee rows are left alone.
    if (m_strOwnerID != m_strListedOwnerID) {
        for (const CString& statement : RegisterHolderStatements(oldNumber, m_strOwnerID))
            statements.push_back(statement);
    }
    return statements;
}

void CCarbarnDlg::OnDelButton()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    std::vector<RemovalTarget> carSpaces;
    bool allowed = true;
    for (int row : rows) {
        carSpaces.push_back({ListedCondition(row), ListedName(row)});
        // Every selected space needs the edit right: one refusal stops the whole deletion, before
        // the question is asked. After the first refusal the remaining rows are no longer looked
        // up.
        allowed = allowed && Session().HavePopedom(List()->GetItemText(row, 0), "e", CPopedomMng::CarSpace);
    }
    if (!allowed) {
        MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
        return;
    }
    if (MessageBox("确实要删除选中的车位吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The rows leave the list only when the removal is reported as done, so a failed one stays
    // visible.
    if (ReportRemoval(this, RemoveStructure(RemovedKind::CarSpace, carSpaces), "此车位"))
        RemoveRows(rows);
}

void CCarbarnDlg::OnClickCarbarnList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CCarbarnDlg::OnItemchangedCarbarnList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

}  // namespace first
