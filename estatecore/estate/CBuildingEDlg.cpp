/*
 * Adds a building under an estate or changes an existing one, as the mode given to SetModify
 * decides. OnInitDialog fills the form and, for a change, keeps the row as read in m_stored. A
 * save gathers the form into one array indexed by the F_ constants, passes it through CheckInput
 * and Refusal, and hands it to Insert or Update with Refusal run again beside the write. The
 * caller learns the outcome from GetID, GetName and GetChangeState, because closing without a save
 * also ends with IDOK.
 */
#include "estatecore/estate/CBuildingEDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/CellRights.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/EstateNumbers.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

#include <iterator>
#include <vector>

namespace {

enum : int {
    IDC_PREFIX = 4001,
    IDC_NUMBER = 3016,
    IDC_NAME = 3006,
    IDC_TYPE = 4054,
    IDC_ROOMTYPE = 4055,
    IDC_POSITION = 4003,
    IDC_FLOORS = 4040,
    IDC_CELLS = 4041,
    IDC_VACANT = 4043,
    IDC_REMARK = 3015,
    IDC_SAVE = 3147,
    IDC_CLOSE = 3003
};

// The form in the order it is read: NUM (prefix and number joined) first.
enum : int { F_NUM, F_NUMBER, F_NAME, F_TYPE, F_ROOMTYPE, F_POSITION, F_FLOORS, F_CELLS, F_VACANT, F_REMARK, F_COUNT };
// F_NUM has no control of its own, so the list starts at F_NUMBER and a field is found at its
// index less one: F_FLOORS is 6 and IDC_FLOORS sits at 5.
const int kFormIds[] = {IDC_NUMBER, IDC_NAME,  IDC_TYPE,   IDC_ROOMTYPE, IDC_POSITION,
                        IDC_FLOORS, IDC_CELLS, IDC_VACANT, IDC_REMARK};
// Same order as the F_ constants, so that one index serves the form, the values of an update and
// m_stored.stored. The column list in Insert follows this order too.
const char* const kCellColumns[] = {"NUM",      "NUMBER",      "NAME",       "TYPE",      "ROOMTYPE",
                                    "POSITION", "FLOORAMOUNT", "CELLAMOUNT", "NPRAMOUNT", "REMARK"};

RegisterTable BuildingTable()
{
    return {"BUILDING", std::vector<CString>(std::begin(kCellColumns), std::end(kCellColumns))};
}

}  // namespace

BEGIN_MESSAGE_MAP(CBuildingEDlg, CDialog)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_EN_UPDATE(IDC_NUMBER, OnUpdateNumberEdit)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CBuildingEDlg::CBuildingEDlg(CWnd* parent) : CDialog(7000, parent) {}

// Must come before the dialog runs, since OnInitDialog branches on the mode and looks up the
// estate and the building by these ids.
void CBuildingEDlg::SetModify(int mode, CString estateId, CString buildingId)
{
    m_nMode = mode;
    m_strEstateID = estateId;
    m_strID = buildingId;
}

void CBuildingEDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    int edit = 0;
    for (int id : {IDC_PREFIX, IDC_NUMBER, IDC_NAME, IDC_POSITION, IDC_FLOORS, IDC_CELLS, IDC_VACANT, IDC_REMARK})
        DDX_Control(dx, id, m_edits[edit++]);
    DDX_Control(dx, IDC_TYPE, m_type);
    DDX_Control(dx, IDC_ROOMTYPE, m_roomType);
}

BOOL CBuildingEDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_type and m_roomType; the combo boxes can
    // be filled only after it.
    CDialog::OnInitDialog();
    CViewKitHelper::initComBox(&m_type, "楼宇类型");
    CViewKitHelper::initComBox(&m_roomType, "单元类型");
    CString sql;
    sql.Format("SELECT NUMBER FROM ESTATE WHERE ID='%s'", DoubleQuotes(m_strEstateID));
    m_strEstateNumber = CAdoUtil::ExecuteString(sql);
    SetEditLimit(this);
    // Set after SetEditLimit so that these limits are the last word for the three boxes.
    static_cast<CEdit*>(GetDlgItem(IDC_REMARK))->SetLimitText(4000);
    static_cast<CEdit*>(GetDlgItem(IDC_FLOORS))->SetLimitText(3);
    static_cast<CEdit*>(GetDlgItem(IDC_CELLS))->SetLimitText(4);
    // An add needs just the number prefix and leaves the floor and cell counts open for input;
    // what follows is for a change, where both are locked.
    if (m_nMode != 1) {
        SetDlgItemText(IDC_PREFIX, m_strEstateNumber + "-");
        return TRUE;
    }
    GetDlgItem(IDC_FLOORS)->EnableWindow(FALSE);
    GetDlgItem(IDC_CELLS)->EnableWindow(FALSE);
    // Read before the form is filled: a change made between the two reads
    // refuses the save rather than being written over.
    m_stored = ReadStoredRow(BuildingTable(), m_strID);
    sql.Format(
        "SELECT e.NUMBER,b.NUMBER,b.NAME,b.TYPE,b.ROOMTYPE,b.POSITION,b.FLOORAMOUNT,b.CELLAMOUNT,b.NPRAMOUNT,b.REMARK "
        "FROM BUILDING b, ESTATE e WHERE e.ID = b.PID AND b.ID = '%s'",
        DoubleQuotes(m_strID));
    CAdoRows rows;
    if (CAdoUtil::ReadRows(sql, rows) && !rows.empty()) {
        const auto& row = rows.front();
        // Replaces the number looked up through m_strEstateID: in a change the estate is the one
        // the building row itself points to.
        m_strEstateNumber = row[0];
        m_strName = row[2];
        m_strRoomType = row[4];
        SetDlgItemText(IDC_PREFIX, m_strEstateNumber + "-");
        SetDlgItemText(IDC_NUMBER, row[1]);
        SetDlgItemText(IDC_NAME, row[2]);
        // FindString takes the first entry that begins with the stored text, and gives -1 when
        // there is none, which leaves the box with no choice.
        m_type.SetCurSel(m_type.FindString(-1, row[3]));
        m_roomType.SetCurSel(m_roomType.FindString(-1, row[4]));
        SetDlgItemText(IDC_POSITION, row[5]);
        SetDlgItemText(IDC_FLOORS, row[6]);
        SetDlgItemText(IDC_VACANT, row[8]);
        SetDlgItemText(IDC_REMARK, row[9]);
    }
    // The cells are counted afresh and the stored CELLAMOUNT in row[7] is passed over. A save
    // writes the shown count back, so it also brings that column up to date.
    sql.Format("select count(*) from cell where pid='%s'", DoubleQuotes(m_strID));
    CString cells;
    cells.Format("%d", CAdoUtil::ExecuteInt(sql));
    SetDlgItemText(IDC_CELLS, cells);
    GetDlgItem(IDC_NUMBER)->EnableWindow(FALSE);
    return TRUE;
}

void CBuildingEDlg::OnSaveButton()
{
    if (!IsEditLegit(this))
        return;
    CStringArray form;
    form.SetSize(F_COUNT);
    CString prefix;
    GetDlgItemText(IDC_PREFIX, prefix);
    for (int field = F_NUMBER; field < F_COUNT; ++field)
        GetDlgItemText(kFormIds[field - 1], form[field]);
    // With estate 05 the prefix is "05-", and building number 3 gives the NUM "05-3".
    form[F_NUM] = prefix + form[F_NUMBER];
    if (!CheckInput(form))
        return;
    if (m_nMode == 1) {
        // A refusal comes before the question; the checks run again with the write.
        if (Notice refusal = Refusal(form)) {
            ShowNotice(this, refusal);
            return;
        }
        // Declining ends the dialog without a write, whereas a refusal above leaves it open for
        // correction.
        if (MessageBox("确认要修改吗？\n 修改后楼层、房间中原来的数据将丢失。", "提示",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            Done(form);
            return;
        }
    }
    // m_strID takes the new id only after a successful write. A failed add therefore stays an add,
    // and the next attempt draws another GUID.
    const CString id = m_nMode == 1 ? m_strID : CMyHelper::CreateGUID();
    const auto check = [&] { return Refusal(form); };
    if (Notice outcome = m_nMode == 1 ? Update(check, form)
                                      : CheckAndWrite(
                                            check, [&] { Insert(form, id); }, "保存失败")) {
        ShowNotice(this, outcome);
        return;
    }
    m_strID = id;
    m_strName = form[F_NAME];
    Done(form);
}

void CBuildingEDlg::Done(const CStringArray& form)
{
    m_nMode = 0;
    // The comparison is with the type loaded at opening. An add loads none, so there a chosen type
    // gives 1.
    m_nChange = form[F_ROOMTYPE] != m_strRoomType ? 1 : 0;
    EndDialog(IDOK);
}

BOOL CBuildingEDlg::CheckInput(const CStringArray& form)
{
    // The dash separates the parts of a full number. OwnPartOfCellNumber in the cell editor cuts
    // at the first two dashes: "05-3-2" gives 2, but a building "3-1" would turn "05-3-1-2" into
    // "1-2".
    if (form[F_NUMBER].Find('-') >= 0) {
        MessageBox("编号中请勿使用“－”字符。", "提示", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    // Every empty required field is looked at; the last one found is told.
    CString required;
    if (form[F_NUMBER].IsEmpty())
        required = "对不起，楼宇编号不能为空！\n请您重新输入！";
    if (form[F_FLOORS].IsEmpty())
        required = "对不起，楼宇层数不能为空！\n请您重新输入！";
    if (form[F_CELLS].IsEmpty())
        required = "对不起，楼宇单元数不能为空！\n请您重新输入！";
    if (!required.IsEmpty()) {
        MessageBox(required, "提示：", MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

Notice CBuildingEDlg::Refusal(const CStringArray& form)
{
    // The full number starts every cell and room number below: unique, and
    // kept while the building has cells.
    if (CountOtherRows("BUILDING", "NUM", form[F_NUM], "ID", m_strID) > 0) {
        auto* prefix = static_cast<CEdit*>(GetDlgItem(IDC_PREFIX));
        prefix->SetFocus();
        prefix->SetSel(0, -1);
        CString text;
        text.Format("对不起，本小区楼号为“%s”的楼宇已存在！\n请您重新输入！", form[F_NUMBER]);
        return {text, NoticeIcon::Warning, "提示："};
    }
    // An add has no cells to protect. In a change the number box is disabled, so the joined number
    // departs from the stored one through its prefix, as when the estate is now 06 and the
    // building still holds "05-3".
    if (m_nMode != 1)
        return {};
    // A number changed meanwhile refuses the update itself.
    if (m_stored.stored[F_NUM] != form[F_NUM] && CountOtherRows("CELL", "PID", m_strID, "ID", "") > 0)
        return {"对不起，该楼宇下已有单元，不能修改编号！", NoticeIcon::Warning, "提示："};
    return {};
}

Notice CBuildingEDlg::Update(const std::function<Notice()>& check, const CStringArray& form)
{
    std::vector<CString> values;
    for (int field = 0; field < F_COUNT; ++field)
        values.push_back(form[field]);
    // Messages name the building by its number as read at opening.
    const CString rowName = "楼宇“" + m_stored.stored[F_NUMBER] + "”";
    return WriteRegisterRows(
        check,
        [&] {
            return std::vector<RegisterStatement>{{UpdateListedRow(BuildingTable(), m_stored, values), rowName}};
        },
        {"保存失败", "保存"});
}

void CBuildingEDlg::Insert(const CStringArray& form, const CString& id)
{
    // Each value brings its own leading comma, which is why the format below has no comma before
    // the last %s: '05-3' and '3' become ,'05-3','3'.
    CString literals;
    for (int field = 0; field < F_COUNT; ++field)
        literals += ",'" + DoubleQuotes(form[field]) + "'";
    CString sql;
    sql.Format("INSERT INTO BUILDING (ID,PID,NUM,NUMBER,NAME,TYPE,ROOMTYPE,POSITION,FLOORAMOUNT,CELLAMOUNT,NPRAMOUNT,"
               "REMARK) VALUES ('%s','%s'%s)",
               DoubleQuotes(id), DoubleQuotes(m_strEstateID), literals);
    CAdoUtil::ExecuteNonQuerySql(sql);
    CString cells;
    // Runs after the insert and selects by the new id, so the grants cover the cells that stand
    // under the building at that moment.
    cells.Format("select id from cell where pid = '%s'", DoubleQuotes(id));
    AddCellPopedom(cells, CPopedomMng::GetPopedomMng()->GetID());
}

void CBuildingEDlg::OnCloseButton()
{
    OnClose();
}

void CBuildingEDlg::OnClose()
{
    // Clears the change state so that a closed form never reports a changed unit type.
    m_nChange = 0;
    EndDialog(IDOK);
}
