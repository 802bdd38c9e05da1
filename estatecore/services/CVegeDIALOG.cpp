#include "estatecore/services/CVegeDIALOG.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace {

enum : int { IDC_LIST = 3000, IDC_ADD = 3001, IDC_DELETE = 3002, IDC_CLOSE = 3003, IDC_MODIFY = 3004 };
enum : int { IDC_SORT = 3007, IDC_UNIT = 3008 };

// The edits in the order of their values: number, name, quantity, habit, age,
// trait, remark; and the list column each one shows.
constexpr int kEditIds[7] = {3016, 3006, 3021, 3024, 3023, 3022, 3015};
constexpr int kEditColumns[7] = {0, 1, 4, 5, 6, 7, 8};

}  // namespace

BEGIN_MESSAGE_MAP(CVegeDIALOG, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CVegeDIALOG::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (int index = 0; index < 7; ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
    DDX_Control(dx, IDC_SORT, m_sort);
    DDX_Control(dx, IDC_UNIT, m_unit);
}

BOOL CVegeDIALOG::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    for (int id : {3015, 3022, 3024})
        static_cast<CEdit*>(GetDlgItem(id))->LimitText(4000);
    FillComBox();
    CViewKitHelper::FillListHeader(&m_list, "植被编号,名称,植被类别,单位,数量,习性,树龄,特点,备注", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    initDlg();
    return TRUE;
}

void CVegeDIALOG::FillComBox()
{
    CViewKitHelper::initComBox(&m_sort, "植被类别");
    CViewKitHelper::initComBox(&m_unit, "单位");
}

void CVegeDIALOG::initDlg()
{
    ModifyState(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_ADD, "增  加");
    SetDlgItemText(IDC_MODIFY, "修  改");
    SetDlgItemText(IDC_DELETE, "删  除");
    EmptyEdits();
    m_sort.SetCurSel(0);
    m_unit.SetCurSel(0);
    FillListCtrl();
}

void CVegeDIALOG::EmptyEdits()
{
    for (CEdit& edit : m_edits)
        edit.SetWindowText("");
}

void CVegeDIALOG::ModifyState(BOOL on)
{
    m_bEditing = on;
    for (CEdit& edit : m_edits)
        edit.EnableWindow(on);
    m_sort.EnableWindow(on);
    m_unit.EnableWindow(on);
    GetDlgItem(IDC_MODIFY)->EnableWindow(on);
}

void CVegeDIALOG::ChangeMode(int mode)
{
    m_nMode = mode;
    ModifyState(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_ADD, "保  存");
    SetDlgItemText(IDC_MODIFY, "取  消");
    if (mode == 0)
        EmptyEdits();
}

void CVegeDIALOG::FillListCtrl()
{
    CViewKitHelper::FillListCtrl(&m_list,
                                 "SELECT NUMBER,NAME,SORT,UNIT,AMOUNT,HABIT,AGE,TRAIT,REMARK FROM VEGETATIONDATA");
}

CString CVegeDIALOG::Trim(CString text)
{
    return text.Trim();
}

BOOL CVegeDIALOG::Refuse(const char* text)
{
    MessageBox(text, "提示", MB_OK | MB_ICONWARNING);
    return FALSE;
}

BOOL CVegeDIALOG::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CString values[9];
    for (int index = 0; index < 7; ++index) {
        CString text;
        m_edits[index].GetWindowText(text);
        values[kEditColumns[index]] = Trim(text);
    }
    for (CComboBox* combo : {&m_sort, &m_unit}) {
        CString text;
        if (combo->GetCurSel() >= 0)
            combo->GetLBText(combo->GetCurSel(), text);
        values[combo == &m_sort ? 2 : 3] = Trim(text);
    }
    const CString& number = values[0];
    if (number.IsEmpty())
        return Refuse("对不起，植被代号不能为空，请输入你要添加的代号。");
    if (values[1].IsEmpty())
        return Refuse("对不起，名称不能为空，请输入你要添加的名称。");
    const auto numberTaken = [&] {
        CString sql;
        sql.Format("SELECT NUMBER FROM VEGETATIONDATA WHERE NUMBER = '%s'", DoubleQuotes(number));
        const bool taken = !CAdoUtil::ExecuteString(sql).IsEmpty();
        if (taken && (m_nMode == 0 || number != m_strNumber))
            return Notice{"对不起，该物资代号已经存在，请重新输入新的代号。", NoticeIcon::Warning, "提示"};
        return Notice();
    };
    // A change replaces the row: the delete and the insert go together.
    const auto write = [&] {
        CString sql;
        if (m_nMode == 1) {
            sql.Format("DELETE VEGETATIONDATA WHERE NUMBER = '%s'", DoubleQuotes(m_strNumber));
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
        CString literals;
        for (const CString& value : values)
            literals += ",'" + DoubleQuotes(value) + "'";
        sql.Format("INSERT INTO VEGETATIONDATA (ID,PID,NUMBER,NAME,SORT,UNIT,AMOUNT,HABIT,AGE,TRAIT,REMARK) "
                   "VALUES('%s','0'%s)",
                   CMyHelper::CreateGUID(), literals);
        CAdoUtil::ExecuteNonQuerySql(sql);
    };
    if (Notice outcome = CheckAndWrite(numberTaken, write, "保存失败！")) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    ModifyState(FALSE);
    MessageBox("你的记录已经成功保存。", "提示", MB_OK | MB_ICONINFORMATION);
    FillListCtrl();
    SetDlgItemText(IDC_ADD, "增  加");
    SetDlgItemText(IDC_MODIFY, "修  改");
    return TRUE;
}

void CVegeDIALOG::OnAddButton()
{
    if (!m_bEditing) {
        ChangeMode(0);
        return;
    }
    if (!Save()) {
        m_edits[0].SetFocus();
        m_edits[0].SetSel(0, -1);
    }
}

void CVegeDIALOG::OnModifyButton()
{
    if (m_bEditing) {
        initDlg();
        return;
    }
    ChangeMode(1);
    m_strNumber = Trim(m_list.GetItemText(m_list.GetSelectionMark(), 0));
}

void CVegeDIALOG::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    std::vector<int> rows;
    std::vector<CString> statements;
    POSITION position = m_list.GetFirstSelectedItemPosition();
    while (position) {
        const int row = m_list.GetNextSelectedItem(position);
        CString statement;
        statement.Format("DELETE VEGETATIONDATA WHERE NUMBER = '%s'", DoubleQuotes(Trim(m_list.GetItemText(row, 0))));
        statements.push_back(statement);
        rows.push_back(row);
    }
    CString reason;
    if (!RunInOneTransaction(statements, &reason)) {
        ShowNotice(this, WriteFailed("删除失败！", reason));
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
    ModifyState(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CVegeDIALOG::IsSave()
{
    if (m_bEditing && WantsToSave(this, {"是否保存当前的设置。"}))
        Save();
    m_bEditing = FALSE;
}

void CVegeDIALOG::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_list.GetSelectedCount() == 0)
        return;
    const CString clicked = m_list.GetItemText(m_list.GetSelectionMark(), 0);
    IsSave();
    ModifyState(FALSE);
    SetDlgItemText(IDC_ADD, "增  加");
    SetDlgItemText(IDC_MODIFY, "修  改");
    // A stored entry reloads the list: the clicked plant is found again by its number.
    const int row = FindRow(clicked);
    if (row < 0)
        return;
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    for (int index = 0; index < 7; ++index)
        m_edits[index].SetWindowText(m_list.GetItemText(row, kEditColumns[index]));
    // The search starts after the first item and wraps round to it.
    m_sort.SetCurSel(m_sort.FindString(0, m_list.GetItemText(row, 2)));
    m_unit.SetCurSel(m_unit.FindString(0, m_list.GetItemText(row, 3)));
}

int CVegeDIALOG::FindRow(const CString& number)
{
    const int marked = m_list.GetSelectionMark();
    if (marked >= 0 && marked < m_list.GetItemCount() && m_list.GetItemText(marked, 0) == number)
        return marked;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 0) == number) {
            m_list.SetSelectionMark(row);
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            return row;
        }
    }
    return -1;
}

void CVegeDIALOG::OnCloseButton()
{
    IsSave();
    EndDialog(IDOK);
}
