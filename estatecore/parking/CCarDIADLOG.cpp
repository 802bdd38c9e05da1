/*
 * Fills the general register cycle of CRegisterDlg with the table, controls and texts of vehicles.
 * One column order runs through everything: kVehicleColumns, kInputs, the list header and the
 * values given to SaveVehicle match by index. The base drives adding, changing and leaving and
 * calls back into StartEntry, ShowRow, SetInfState and SaveForm. The button captions are state as
 * well, since the handlers compare them to learn whether an entry is open or was just saved. The
 * picked owner lives in m_ownerId from the picker until the next entry starts or the form is
 * reset.
 */
#include "estatecore/parking/CCarDIADLOG.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/owners/COwnerRegDlg.h"
#include "estatecore/parking/VehicleWrites.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_PLATE = 3016,
    IDC_SORT = 3007,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_REMOVE = 3002,
    IDC_OWNER = 4135,
    IDC_CLOSE_BUTTON = 3003
};

// The form's inputs in list order; the combo box stands third.
constexpr std::array<int, 17> kInputs = {3016, 3025, IDC_SORT, 3027,  3028, 3029, 3031, 3030, 3033,
                                         3032, 4004, 3038,     19181, 3037, 3036, 3035, 3015};
// Index of IDC_SORT in kInputs. ShowRow and Values use it to treat the combo box apart from the
// edits, so it must move along with the control.
constexpr int kSortColumn = 2;

// The edits that take long texts.
constexpr int kLongEdits[] = {3015, 3030, 3033, 3032};

// The spaces count: the cycle's "增  加" has two, the caption after a save has one, and
// RestoreCaptions tells them apart by that.
constexpr ListFormCaptions kVehicleCaptions{"增  加", "保 存", "修  改", "取 消"};
// What a save leaves on the buttons.
const char* const kSavedAdd = "增 加";
const char* const kSavedModify = "修 改";

RegisterLayout VehicleRegister()
{
    RegisterLayout layout{.captions = kVehicleCaptions,
                          .leaveQuestion = {"是否保存当前的设置。"},
                          .table = "CARINFO",
                          .columns = {},
                          .rowNoun = "车辆",
                          .nameColumn = 0,
                          .save = {"保存失败！", "保存"},
                          .removal = {"删除失败！", "删除"},
                          .buttons = {IDC_ADD, IDC_MODIFY, IDC_REMOVE}};
    // Ties each database column to the list column with the same index. Column 0, the plate, also
    // serves as the row's name in messages.
    for (int column = 0; column < static_cast<int>(kInputs.size()); ++column)
        layout.columns.push_back({kVehicleColumns[column], column});
    return layout;
}

CString ListQuery()
{
    CString columns;
    // The comma goes before every name but the first, giving "select A, B from CARINFO". The list
    // columns come out in the order that ShowRow reads them.
    for (const char* column : kVehicleColumns)
        columns += (columns.IsEmpty() ? "" : ", ") + CString(column);
    return "select " + columns + " from CARINFO";
}

}  // namespace

BEGIN_MESSAGE_MAP(CCarDIADLOG, CRegisterDlg)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_REMOVE, OnDeleteButton)
    ON_BN_CLICKED(IDC_OWNER, OnFindButton)
    ON_BN_CLICKED(IDC_CLOSE_BUTTON, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedShowList)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CCarDIADLOG::CCarDIADLOG(CWnd* parent) : CRegisterDlg(3002, VehicleRegister(), parent) {}

void CCarDIADLOG::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_SORT, m_sort);
    // The edits are numbered without the combo box: kInputs[1] is m_edits[1], but kInputs[3] is
    // m_edits[2]. The 17 inputs less the combo box fill the 16 edits exactly.
    size_t edit = 0;
    for (int id : kInputs) {
        if (id != IDC_SORT)
            DDX_Control(dx, id, m_edits[edit++]);
    }
}

BOOL CCarDIADLOG::OnInitDialog()
{
    // The base call binds the controls through DoDataExchange, so m_list and m_sort can be used
    // after it.
    CRegisterDlg::OnInitDialog();
    CViewKitHelper::initComBox(&m_sort, "车辆类别");
    CViewKitHelper::FillListHeader(&m_list,
                                   "车牌号码,所属区域,车辆类型,停车证号,车主姓名,电话,驾驶证号,车辆特征,车辆型号,"
                                   "车辆颜色,车位编号,出入证号, 行驶证号,车底盘号,车架号,发动机号,车辆备注",
                                   80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    initDlg();
    SetEditLimit(this);
    // Set after the general limits, so that 4000 is the limit that holds for these edits. It
    // bounds typing, not text set by the program.
    for (int id : kLongEdits)
        GetDlgItem(id)->SendMessage(EM_LIMITTEXT, 4000);
    return TRUE;
}

CListCtrl* CCarDIADLOG::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

// Also the cancel of an entry: the form empty, the list read again.
void CCarDIADLOG::initDlg()
{
    CloseForm();
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_REMOVE, FALSE);
    SetCaption(IDC_REMOVE, "删  除");
    StartEntry();
    // StartEntry empties the edits and the owner but leaves the combo box, so the type is reset
    // here.
    m_sort.SetCurSel(0);
    FillListCtrl();
}

void CCarDIADLOG::SetInfState(BOOL enable)
{
    for (int id : kInputs)
        GetDlgItem(id)->EnableWindow(enable);
    // The owner picker writes into the form, so it opens and closes with the inputs.
    GetDlgItem(IDC_OWNER)->EnableWindow(enable);
}

void CCarDIADLOG::StartEntry()
{
    // An owner picked for an earlier entry must not be saved with the next vehicle.
    m_ownerId.Empty();
    for (CEdit& edit : m_edits)
        edit.SetWindowText("");
}

void CCarDIADLOG::FillListCtrl()
{
    FillList(ListQuery());
}

void CCarDIADLOG::RestoreCaptions()
{
    // Any other caption means the cycle is running with its own texts, which must not be
    // overwritten.
    if (Caption(IDC_ADD) != kSavedAdd)
        return;
    SetCaption(IDC_ADD, kVehicleCaptions.add);
    SetCaption(IDC_MODIFY, kVehicleCaptions.modify);
}

void CCarDIADLOG::ClickAddButton()
{
    // Done before the base handler runs, so that it finds the captions of its own cycle.
    RestoreCaptions();
    CRegisterDlg::ClickAddButton();
}

void CCarDIADLOG::OnModifyButton()
{
    // The same button cancels while an entry is open; its caption tells which of the two is meant.
    if (Caption(IDC_MODIFY) == kVehicleCaptions.cancel) {
        initDlg();
        return;
    }
    // The change starts with no owner picked; an ID is passed to SaveVehicle if the picker is used
    // during it.
    m_ownerId.Empty();
    OnEditButton();
}

void CCarDIADLOG::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A click beside the rows leaves nothing selected and must not change the form or the
    // captions.
    if (m_list.GetSelectedCount() == 0)
        return;
    RestoreCaptions();
    ListClicked(result);
}

void CCarDIADLOG::OnItemchangedShowList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void CCarDIADLOG::ShowRow(int row)
{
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
            // With nothing selected the index is -1, and the type stays an empty string.
            if (m_sort.GetCurSel() >= 0)
                m_sort.GetLBText(m_sort.GetCurSel(), values[column]);
        } else {
            GetDlgItemText(kInputs[column], values[column]);
        }
    }
    return values;
}

void CCarDIADLOG::SaveForm()
{
    if (Save())
        return;
    // After any refusal the whole plate is selected, ready to be typed over.
    GetDlgItem(IDC_PLATE)->SendMessage(EM_SETSEL, 0, -1);
    GetDlgItem(IDC_PLATE)->SetFocus();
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
    VehicleForm form{{values.begin(), values.end()}, m_ownerId, {}, {}, {}};
    // A change must find the row as it was listed, so the old plate comes from the list and the
    // new one from the form: when A1 becomes B2, listedPlate is A1 and values[0] is B2. This has
    // to be read before FillListCtrl replaces the rows.
    if (m_nEdit == 1) {
        form.listed = ListedCondition(m_nEditRow);
        form.listedPlate = m_list.GetItemText(m_nEditRow, 0);
        form.rowName = "车辆“" + form.listedPlate + "”";
    }
    if (Notice outcome = SaveVehicle(form)) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    CloseForm();
    MessageBox("你的记录已经成功保存。", "提示", MB_ICONINFORMATION);
    FillListCtrl();
    // The list was filled anew, so change and delete wait until a row is chosen again.
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_REMOVE, FALSE);
    SetCaption(IDC_ADD, kSavedAdd);
    SetCaption(IDC_MODIFY, kSavedModify);
    return TRUE;
}

void CCarDIADLOG::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // If the removal is refused or fails, the form and the buttons keep their state.
    if (!DeleteListedRows(SelectedRows()))
        return;
    CloseForm();
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_REMOVE, FALSE);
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
    // Name and telephone are replaced when the owner is found; otherwise the typed texts stay.
    if (CAdoUtil::ReadRows(sql, owners) && !owners.empty()) {
        SetDlgItemText(3028, owners.front()[0]);
        SetDlgItemText(3029, owners.front()[1]);
    }
    sql.Format("select NUM from carbarn where ownerid = '%s'", DoubleQuotes(m_ownerId));
    CAdoRows carSpaces;
    CAdoUtil::ReadRows(sql, carSpaces);
    CString numbers;
    // Several car spaces share one field, joined by commas: 12 and 15 become "12,15".
    for (const auto& carSpace : carSpaces)
        numbers += (numbers.IsEmpty() ? "" : ",") + carSpace[0];
    SetDlgItemText(4004, numbers);
}

void CCarDIADLOG::OnCloseButton()
{
    // Runs while the form and its controls still exist; both ways of closing take the same two
    // steps.
    IsSave();
    EndDialog(IDOK);
}

void CCarDIADLOG::OnClose()
{
    IsSave();
    EndDialog(IDOK);
}
