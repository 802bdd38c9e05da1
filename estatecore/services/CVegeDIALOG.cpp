/*
 * Keeps the plant register: the nine form values, the list columns and the table columns share the
 * order of kPlantColumns, and the ID follows them unseen. A list click shows a row, Modify opens
 * it, and SaveForm checks the form and hands a duplicate check and the statements to
 * WriteRegisterRows. A change is written as a delete and an insert with a new ID, so the list has
 * to be read again after each save. initDlg brings the dialog back to browsing, both at the start
 * and when an entry is cancelled.
 */
#include "estatecore/services/CVegeDIALOG.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int { IDC_SORT = 3007, IDC_UNIT = 3008 };

// The edits in the order of their values: number, name, quantity, habit, age,
// trait, remark; and the list column each one shows.
constexpr int kEditIds[7] = {3016, 3006, 3021, 3024, 3023, 3022, 3015};
// Runs parallel to kEditIds: the third edit, 3021, shows column 4, AMOUNT. Columns 2 and 3 are
// passed over because the combo boxes hold them.
constexpr int kEditColumns[7] = {0, 1, 4, 5, 6, 7, 8};

// FillListCtrl, the list titles and FormValues repeat this order by hand, so a change here has to
// be made in all of them.
constexpr const char* kPlantColumns[] = {"NUMBER", "NAME", "SORT", "UNIT", "AMOUNT", "HABIT", "AGE", "TRAIT", "REMARK"};
const RegisterTable kPlants{"VEGETATIONDATA", {std::begin(kPlantColumns), std::end(kPlantColumns)}};

RegisterLayout PlantRegister()
{
    RegisterLayout plants{{"增  加", "保  存", "修  改", "取  消"},
                          {"是否保存当前的设置。"},
                          kPlants.table,
                          {},
                          "植被",
                          0,
                          {"保存失败！", "保存"},
                          {"删除失败！", "删除"}};
    for (const char* column : kPlantColumns)
        plants.columns.push_back({column, static_cast<int>(plants.columns.size())});
    return plants;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVegeDIALOG, CRegisterDlg)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_REMOVE, OnDeleteButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CVegeDIALOG::CVegeDIALOG(CWnd* parent) : CRegisterDlg(3001, PlantRegister(), parent)
{
    m_register.buttons = {IDC_ADD_SAVE, IDC_MODIFY, IDC_REMOVE};
}

void CVegeDIALOG::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (int index = 0; index < 7; ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
    DDX_Control(dx, IDC_SORT, m_sort);
    DDX_Control(dx, IDC_UNIT, m_unit);
}

BOOL CVegeDIALOG::OnInitDialog()
{
    CRegisterDlg::OnInitDialog();
    SetEditLimit(this);
    for (int id : {3015, 3022, 3024})
        static_cast<CEdit*>(GetDlgItem(id))->LimitText(4000);
    // The combo boxes and the list columns have to be there before initDlg makes the first choices
    // and fills the rows.
    FillComBox();
    CViewKitHelper::FillListHeader(&m_list, "植被编号,名称,植被类别,单位,数量,习性,树龄,特点,备注", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    initDlg();
    return TRUE;
}

CListCtrl* CVegeDIALOG::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

CString CVegeDIALOG::ListedScope(const std::vector<CString>& texts) const
{
    // Nine columns are shown, so the ID is at index 9, the last one FillListCtrl reads. A row
    // without it makes at() throw.
    return FormatQuoted("ID = '%s'", texts.at(kPlants.columns.size()));
}

void CVegeDIALOG::FillComBox()
{
    CViewKitHelper::initComBox(&m_sort, "植被类别");
    CViewKitHelper::initComBox(&m_unit, "单位");
}

void CVegeDIALOG::initDlg()
{
    CloseForm();
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_REMOVE, FALSE);
    SetCaption(IDC_REMOVE, "删  除");
    StartEntry();
    // StartEntry leaves the combo boxes alone, so they are put back to their first choice here.
    m_sort.SetCurSel(0);
    m_unit.SetCurSel(0);
    FillListCtrl();
}

void CVegeDIALOG::StartEntry()
{
    for (CEdit& edit : m_edits)
        edit.SetWindowText("");
}

void CVegeDIALOG::SetInfState(BOOL enable)
{
    for (CEdit& edit : m_edits)
        edit.EnableWindow(enable);
    m_sort.EnableWindow(enable);
    m_unit.EnableWindow(enable);
}

void CVegeDIALOG::FillListCtrl()
{
    FillList("SELECT NUMBER,NAME,SORT,UNIT,AMOUNT,HABIT,AGE,TRAIT,REMARK,ID FROM VEGETATIONDATA");
}

CString CVegeDIALOG::Trim(CString text)
{
    return text.Trim();
}

std::vector<CString> CVegeDIALOG::FormValues()
{
    std::vector<CString> values(kPlants.columns.size());
    for (int index = 0; index < 7; ++index) {
        CString text;
        m_edits[index].GetWindowText(text);
        values[static_cast<size_t>(kEditColumns[index])] = Trim(text);
    }
    for (CComboBox* combo : {&m_sort, &m_unit}) {
        CString text;
        // GetLBText needs a valid index; with nothing chosen the text stays empty and is stored
        // so.
        if (combo->GetCurSel() >= 0)
            combo->GetLBText(combo->GetCurSel(), text);
        // Fills places 2 and 3, SORT and UNIT, which kEditColumns leaves open.
        values[combo == &m_sort ? 2 : 3] = Trim(text);
    }
    return values;
}

void CVegeDIALOG::Refuse(const Notice& refusal)
{
    // An empty notice shows no message and only brings the user back to the number.
    if (refusal)
        ShowNotice(this, refusal);
    m_edits[0].SetFocus();
    m_edits[0].SetSel(0, -1);
}

void CVegeDIALOG::SaveForm()
{
    if (!IsEditLegit(this)) {
        Refuse({});
        return;
    }
    const std::vector<CString> values = FormValues();
    const CString& number = values[0];
    if (number.IsEmpty() || values[1].IsEmpty()) {
        Refuse({number.IsEmpty() ? "对不起，植被代号不能为空，请输入你要添加的代号。"
                                 : "对不起，名称不能为空，请输入你要添加的名称。",
                NoticeIcon::Warning, "提示"});
        return;
    }
    // From here on row tells the two cases apart: -1 is a new plant, anything else the list row
    // being changed.
    const int row = m_nEdit ? m_nEditRow : -1;
    const CString listedNumber = row < 0 ? CString() : m_list.GetItemText(row, 0);
    const auto numberTaken = [&] {
        CString sql;
        sql.Format("SELECT NUMBER FROM VEGETATIONDATA WHERE NUMBER = '%s'", DoubleQuotes(number));
        // A changed plant finds its own number in the table, so an unchanged number is let
        // through. Plant 12 may stay 12, but may not become 13 while a 13 exists.
        if (CAdoUtil::ExecuteString(sql).IsEmpty() || (row >= 0 && number == listedNumber))
            return Notice();
        return Notice{"对不起，该物资代号已经存在，请重新输入新的代号。", NoticeIcon::Warning, "提示"};
    };
    // A change replaces the row as listed: the delete and the insert go together.
    const auto statements = [&] {
        std::vector<RegisterStatement> written;
        // The old row goes first, so that the number is free again when the new row comes in with
        // it. ListedCondition ties the delete to the row as the list shows it.
        if (row >= 0)
            written.push_back({"DELETE FROM VEGETATIONDATA WHERE " + ListedCondition(row),
                               m_register.rowNoun + "“" + listedNumber + "”"});
        written.push_back({InsertRegisterRow(kPlants, CMyHelper::CreateGUID(), "0", values), ""});
        return written;
    };
    // An outcome that tests true means nothing was stored as wished; the form stays open with what
    // was typed.
    if (Notice outcome = WriteRegisterRows(numberTaken, statements, m_register.save)) {
        Refuse(outcome);
        return;
    }
    CloseForm();
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    // After a change the list still holds the ID of the deleted row. It must be read again before
    // another change or delete can address the plant.
    FillListCtrl();
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_REMOVE, FALSE);
}

void CVegeDIALOG::OnModifyButton()
{
    // The button has two roles: during an entry it cancels, and initDlg drops what was typed;
    // otherwise it opens the shown row.
    if (Caption(IDC_ADD_SAVE) == m_register.captions.save)
        initDlg();
    else
        OnEditButton();
}

void CVegeDIALOG::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (!DeleteListedRows(SelectedRows()))
        return;
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_REMOVE, FALSE);
}

void CVegeDIALOG::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A click on the empty part of the list selects nothing and must neither settle an entry nor
    // enable the buttons.
    if (m_list.GetSelectedCount() == 0)
        return;
    ListClicked(result);
    // While an entry is still open, Modify is its Cancel button and is left as it is.
    if (Caption(IDC_ADD_SAVE) == m_register.captions.save)
        return;
    EnableButton(IDC_MODIFY, TRUE);
    EnableButton(IDC_REMOVE, TRUE);
}

void CVegeDIALOG::ShowRow(int row)
{
    for (int index = 0; index < 7; ++index)
        m_edits[index].SetWindowText(m_list.GetItemText(row, kEditColumns[index]));
    // The search starts after the first item and wraps round to it.
    m_sort.SetCurSel(m_sort.FindString(0, m_list.GetItemText(row, 2)));
    m_unit.SetCurSel(m_unit.FindString(0, m_list.GetItemText(row, 3)));
}

void CVegeDIALOG::OnCloseButton()
{
    // Settles a pending entry first; the result does not hold the dialog open.
    IsSave();
    EndDialog(IDOK);
}
