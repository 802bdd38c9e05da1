#include "estatecore/parking/CCarDIADLOG.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/owners/COwnerRegDlg.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_PLATE = 3016,
    IDC_SORT = 3007,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3002,
    IDC_OWNER = 4135,
    IDC_CLOSE = 3003
};

// The form's inputs in list order; the combo box stands third.
constexpr std::array<int, 17> kInputs = {3016, 3025, IDC_SORT, 3027,  3028, 3029, 3031, 3030, 3033,
                                         3032, 4004, 3038,     19181, 3037, 3036, 3035, 3015};
constexpr int kSortColumn = 2;

// The edits that take long texts.
constexpr int kLongEdits[] = {3015, 3030, 3033, 3032};

const char* const kCarColumns = "BRANDNUMBER, SUBJECTAREA, SORT, PARKINGNUMBER, CARMASTER, TELEPHONE, DRIVERNUMBER, "
                                "[CHARACTER], MODEL, COLOR, carid, outnum, runnum, downnum, racknum, enginenum, REMARK";

CString Trim(CString text)
{
    text.Trim();
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCarDIADLOG, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_OWNER, OnFindButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CCarDIADLOG::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_SORT, m_sort);
    size_t edit = 0;
    for (int id : kInputs) {
        if (id != IDC_SORT)
            DDX_Control(dx, id, m_edits[edit++]);
    }
}

BOOL CCarDIADLOG::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::initComBox(&m_sort, "车辆类别");
    CViewKitHelper::FillListHeader(&m_list,
                                   "车牌号码,所属区域,车辆类型,停车证号,车主姓名,电话,驾驶证号,车辆特征,车辆型号,"
                                   "车辆颜色,车位编号,出入证号, 行驶证号,车底盘号,车架号,发动机号,车辆备注",
                                   80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    initDlg();
    SetEditLimit(this);
    for (int id : kLongEdits)
        GetDlgItem(id)->SendMessage(EM_LIMITTEXT, 4000);
    return TRUE;
}

void CCarDIADLOG::SetCaptions(const char* add, const char* modify)
{
    SetDlgItemText(IDC_ADD, add);
    SetDlgItemText(IDC_MODIFY, modify);
}

void CCarDIADLOG::initDlg()
{
    ModifyState(0);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetCaptions("增  加", "修  改");
    SetDlgItemText(IDC_DELETE, "删  除");
    InitCtrl();
    m_sort.SetCurSel(0);
    FillListCtrl();
}

void CCarDIADLOG::InitCtrl()
{
    for (CEdit& edit : m_edits)
        edit.SetWindowText("");
}

void CCarDIADLOG::ModifyState(int flag)
{
    m_editing = flag;
    for (int id : kInputs)
        GetDlgItem(id)->EnableWindow(flag == 1);
    GetDlgItem(IDC_OWNER)->EnableWindow(flag == 1);
    GetDlgItem(IDC_MODIFY)->EnableWindow(flag == 1);
}

void CCarDIADLOG::FillListCtrl()
{
    m_list.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(CString("select ") + kCarColumns + " from CARINFO", rows);
    for (const auto& row : rows) {
        const int item = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        for (size_t column = 1; column < row.size(); ++column)
            m_list.SetItemText(item, static_cast<int>(column), row[column]);
    }
}

void CCarDIADLOG::ChangeMode(int mode)
{
    m_mode = mode;
    m_ownerId.Empty();
    ModifyState(1);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetCaptions("保 存", "取 消");
    if (mode == 0)
        InitCtrl();
}

void CCarDIADLOG::OnAddButton()
{
    if (!m_editing) {
        ChangeMode(0);
        return;
    }
    if (!Save()) {
        GetDlgItem(IDC_PLATE)->SendMessage(EM_SETSEL, 0, -1);
        GetDlgItem(IDC_PLATE)->SetFocus();
    }
}

void CCarDIADLOG::OnModifyButton()
{
    if (m_editing) {
        initDlg();
        return;
    }
    ChangeMode(1);
    m_oldPlate = Trim(m_list.GetItemText(m_list.GetSelectionMark(), 0));
}

void CCarDIADLOG::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_list.GetSelectedCount() == 0)
        return;
    IsSave();
    ModifyState(0);
    SetCaptions("增  加", "修  改");
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    const int row = m_list.GetSelectionMark();
    if (row < 0)
        return;
    for (size_t column = 0; column < kInputs.size(); ++column) {
        const CString text = m_list.GetItemText(row, static_cast<int>(column));
        if (static_cast<int>(column) == kSortColumn)
            m_sort.SelectString(0, text);
        else
            SetDlgItemText(kInputs[column], text);
    }
}

std::array<CString, 17> CCarDIADLOG::Values() const
{
    std::array<CString, 17> values;
    for (size_t column = 0; column < kInputs.size(); ++column) {
        if (static_cast<int>(column) == kSortColumn) {
            if (m_sort.GetCurSel() >= 0)
                m_sort.GetLBText(m_sort.GetCurSel(), values[column]);
        } else {
            GetDlgItemText(kInputs[column], values[column]);
        }
    }
    return values;
}

void CCarDIADLOG::Delete(const CString& plate)
{
    CString sql;
    sql.Format("delete from CARINFO where BRANDNUMBER = '%s'", DoubleQuotes(plate));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

BOOL CCarDIADLOG::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    const std::array<CString, 17> values = Values();
    if (values[0].IsEmpty()) {
        MessageBox("对不起，车牌号码不能为空，请输入你要添加的车牌号码。", "提示", MB_ICONWARNING);
        return FALSE;
    }
    CString quoted;
    for (const CString& value : values)
        quoted += "'" + DoubleQuotes(value) + "', ";
    const auto plateTaken = [&] {
        CString sql;
        sql.Format("select BRANDNUMBER from CARINFO where BRANDNUMBER = '%s'", DoubleQuotes(values[0]));
        const CString found = CAdoUtil::ExecuteString(sql);
        if (!found.IsEmpty() && (m_mode == 0 || found != m_oldPlate))
            return Notice{"对不起，该车牌号码已经存在，请重新输入新的号码。", NoticeIcon::Warning, "提示"};
        return Notice();
    };
    const auto write = [&] {
        // A change replaces the row; the owner stays unless another was picked.
        CString owner = m_ownerId;
        CString sql;
        if (m_mode == 1) {
            if (owner.IsEmpty()) {
                sql.Format("select MASTERID from CARINFO where BRANDNUMBER = '%s'", DoubleQuotes(m_oldPlate));
                owner = CAdoUtil::ExecuteString(sql);
            }
            Delete(m_oldPlate);
        }
        sql.Format("insert into CARINFO (ID, PID, %s, MASTERID) values ('%s', '0', %s'%s')", kCarColumns,
                   CMyHelper::CreateGUID(), quoted, DoubleQuotes(owner));
        CAdoUtil::ExecuteNonQuerySql(sql);
    };
    if (Notice outcome = CheckAndWrite(plateTaken, write, "保存失败！")) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    ModifyState(0);
    MessageBox("你的记录已经成功保存。", "提示", MB_ICONINFORMATION);
    FillListCtrl();
    SetCaptions("增 加", "修 改");
    return TRUE;
}

void CCarDIADLOG::IsSave()
{
    if (m_editing && WantsToSave(this, {"是否保存当前的设置。"}))
        Save();
    m_editing = 0;
}

void CCarDIADLOG::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    std::vector<int> rows;
    CString reason;
    {
        CTransactionGuard guard;
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
            Delete(Trim(m_list.GetItemText(row, 0)));
            rows.push_back(row);
        }
        if (!guard.Commit())
            reason = guard.GetLastError();
    }
    if (!reason.IsEmpty()) {
        ShowNotice(this, WriteFailed("删除失败！", reason));
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
    ModifyState(0);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CCarDIADLOG::OnFindButton()
{
    COwnerRegDlg picker(this);
    picker.SetSelectOwnerID(m_ownerId);
    picker.DoModal();
    m_ownerId = picker.GetSelectOwnerID();
    CString sql;
    sql.Format("select NAME, TELEPHONE from OWNERINFO where ID = '%s'", DoubleQuotes(m_ownerId));
    CAdoRows owners;
    if (CAdoUtil::ReadRows(sql, owners) && !owners.empty()) {
        SetDlgItemText(3028, owners.front()[0]);
        SetDlgItemText(3029, owners.front()[1]);
    }
    sql.Format("select NUM from carbarn where ownerid = '%s'", DoubleQuotes(m_ownerId));
    CAdoRows carSpaces;
    CAdoUtil::ReadRows(sql, carSpaces);
    CString numbers;
    for (const auto& carSpace : carSpaces)
        numbers += (numbers.IsEmpty() ? "" : ",") + carSpace[0];
    SetDlgItemText(4004, numbers);
}

void CCarDIADLOG::OnCloseButton()
{
    IsSave();
    EndDialog(IDOK);
}

void CCarDIADLOG::OnClose()
{
    IsSave();
    EndDialog(IDOK);
}
