/*
 * Edits a single cell: an empty cell id in SetInfo means an add under the given building, any
 * other id a change of that cell. OnInitDialog prepares the form and, for a change, stores the row
 * as read in m_stored. OnSaveButton checks the name, asks Refusal about the number, and writes
 * through Insert or Update, where Refusal runs once more. The full number is put together from the
 * prefix and own-number boxes wherever it is needed. The dialog ends with IDOK after a save and
 * after a plain close alike.
 */
#include "estatecore/estate/CCellEDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/EstateNumbers.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_PREFIX = 4001,
    IDC_OWN = 4041,
    IDC_NAME = 3006,
    IDC_TYPE = 4054,
    IDC_VACANT = 4043,
    IDC_REMARK = 3015,
    IDC_BEGIN = 4044,
    IDC_SAVE = 3147,
    IDC_CLOSE = 3003
};

// The text after the second "-" of a full cell number.
CString OwnPartOfCellNumber(CString num)
{
    // Drops one leading part per pass: "05-3-2" becomes "3-2" and then "2". With fewer than two
    // dashes the result is empty, since a pass over empty text finds no dash either.
    for (int cut = 0; cut < 2; ++cut) {
        const int dash = num.Find('-');
        num = dash < 0 ? CString() : num.Mid(dash + 1);
    }
    return num;
}

// The columns a change writes.
RegisterTable CellTable()
{
    // Update lists its values in this order, and stored[0] and stored[1] are read as number and
    // name. beginnum is left out, so a change never touches it.
    return {"CELL", {"NUM", "NAME", "TYPE", "NPRAMOUNT", "REMARK"}};
}

}  // namespace

BEGIN_MESSAGE_MAP(CCellEDlg, CDialog)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_EN_KILLFOCUS(IDC_BEGIN, OnKillfocusBegnumEdit)
    ON_EN_UPDATE(IDC_NAME, OnUpdateNameEdit)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CCellEDlg::CCellEDlg(CWnd* parent) : CDialog(7004, parent) {}

// To be called before the dialog runs. For a change the building id is replaced by the PID of the
// loaded row.
void CCellEDlg::SetInfo(CString cellId, CString buildingId)
{
    m_strID = cellId;
    m_strBuildingID = buildingId;
}

void CCellEDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    int edit = 0;
    // The prefix box has to stay first, because Refusal sets the focus and selection through
    // m_edits[0].
    for (int id : {IDC_PREFIX, IDC_OWN, IDC_NAME, IDC_VACANT, IDC_REMARK, IDC_BEGIN})
        DDX_Control(dx, id, m_edits[edit++]);
    DDX_Control(dx, IDC_TYPE, m_type);
}

BOOL CCellEDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    static_cast<CEdit*>(GetDlgItem(IDC_REMARK))->SetLimitText(4000);
    static_cast<CEdit*>(GetDlgItem(IDC_BEGIN))->SetLimitText(2);
    CViewKitHelper::initComBox(&m_type, "单元类型");
    CString sql;
    // An add takes its prefix from the building, starts the begin number at 1 and leaves the boxes
    // open for input.
    if (m_strID.IsEmpty()) {
        sql.Format("SELECT NUM FROM BUILDING WHERE ID='%s'", DoubleQuotes(m_strBuildingID));
        SetDlgItemText(IDC_PREFIX, CAdoUtil::ExecuteString(sql) + "-");
        SetDlgItemText(IDC_BEGIN, "1");
        return TRUE;
    }
    // Read before the form is filled: a change made between the two reads
    // refuses the save rather than being written over.
    m_stored = ReadStoredRow(CellTable(), m_strID);
    sql.Format("SELECT c.NUM,c.NAME,c.TYPE,c.NPRAMOUNT,c.REMARK,c.PID,c.beginnum,b.NUM FROM CELL c, BUILDING b "
               "WHERE b.ID = c.PID AND c.ID = '%s'",
               DoubleQuotes(m_strID));
    CAdoRows rows;
    if (CAdoUtil::ReadRows(sql, rows) && !rows.empty()) {
        const auto& row = rows.front();
        m_strBuildingID = row[5];
        // The prefix comes from the building's present number, not from the cell's NUM. If the
        // building went from "05-3" to "05-4", a cell stored as "05-3-2" shows "05-4-" and 2.
        SetDlgItemText(IDC_PREFIX, row[7] + "-");
        SetDlgItemText(IDC_NAME, row[1]);
        m_type.SetCurSel(m_type.FindString(-1, row[2]));
        SetDlgItemText(IDC_VACANT, row[3]);
        SetDlgItemText(IDC_REMARK, row[4]);
        SetDlgItemText(IDC_BEGIN, row[6]);
        SetDlgItemText(IDC_OWN, OwnPartOfCellNumber(row[0]));
    }
    // These stay fixed in a change; the own number is still read from its disabled box when the
    // full number is joined.
    for (int id : {IDC_OWN, IDC_BEGIN, IDC_TYPE})
        GetDlgItem(id)->EnableWindow(FALSE);
    return TRUE;
}

CString CCellEDlg::Text(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CCellEDlg::OnSaveButton()
{
    if (!IsEditLegit(this))
        return;
    // Checked before the number, so that an empty name is told without a query.
    if (Text(IDC_NAME).IsEmpty()) {
        MessageBox("对不起，单元名称不能为空！\n请您重新输入！", "提示：", MB_OK | MB_ICONWARNING);
        return;
    }
    if (!m_strID.IsEmpty()) {
        // A refusal comes before the question; the checks run again with the write.
        if (Notice refusal = Refusal()) {
            ShowNotice(this, refusal);
            return;
        }
        // Declining keeps the editor open with the entered text, unlike the building editor, which
        // ends here.
        if (MessageBox("确认要修改吗？\n 修改后楼层、房间中原来的数据将丢失。", "提示",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
    }
    // m_strID is assigned only after the write succeeds. Until then an add keeps its empty id, so
    // a retry is treated as an add again and gets a fresh GUID.
    const CString id = m_strID.IsEmpty() ? CMyHelper::CreateGUID() : m_strID;
    const auto check = [&] { return Refusal(); };
    if (Notice outcome = m_strID.IsEmpty() ? CheckAndWrite(
                                                 check, [&] { Insert(id); }, "保存失败!")
                                           : Update(check)) {
        ShowNotice(this, outcome);
        return;
    }
    m_strID = id;
    m_strName = Text(IDC_NAME);
    EndDialog(IDOK);
}

Notice CCellEDlg::Refusal()
{
    const CString own = Text(IDC_OWN);
    const CString num = Text(IDC_PREFIX) + own;
    // An add passes an empty id; a change passes its own, so the cell does not collide with
    // itself.
    if (CountOtherRows("cell", "num", num, "id", m_strID) > 0) {
        m_edits[0].SetFocus();
        m_edits[0].SetSel(0, -1);
        CString text;
        text.Format("对不起，本楼编号为“%s”的单元已存在！\n请您重新输入！", own);
        return {text, NoticeIcon::Warning, "提示："};
    }
    // A new cell has no rooms, so the check below applies to a change alone. As the own number is
    // locked, a difference there comes from the prefix.
    if (m_strID.IsEmpty())
        return {};
    // The full number starts the numbers of the cell's rooms.
    // A number changed meanwhile refuses the update itself.
    if (m_stored.stored[0] != num && CountOtherRows("ROOM", "pid", m_strID, "id", "") > 0)
        return {"对不起，该单元下已有房间，不能修改编号！", NoticeIcon::Warning, "提示："};
    return {};
}

Notice CCellEDlg::Update(const std::function<Notice()>& check)
{
    // The texts are taken from the controls once, before the write starts, and the statement is
    // built from these copies.
    const std::vector<CString> values{Text(IDC_PREFIX) + Text(IDC_OWN), Text(IDC_NAME), Text(IDC_TYPE),
                                      Text(IDC_VACANT), Text(IDC_REMARK)};
    const CString rowName = "单元“" + m_stored.stored[1] + "”";
    return WriteRegisterRows(
        check,
        [&] {
            return std::vector<RegisterStatement>{{UpdateListedRow(CellTable(), m_stored, values), rowName}};
        },
        {"保存失败!", "保存"});
}

// Runs as the write step of CheckAndWrite: first the cell, then two grants that refer to it by the
// same id. The begin number is stored here, as an update does not write it.
void CCellEDlg::Insert(const CString& id)
{
    CString sql;
    sql.Format("INSERT INTO CELL (ID,PID,NUM,NAME,TYPE,NPRAMOUNT,REMARK,beginnum) VALUES "
               "('%s','%s','%s','%s','%s','%s','%s','%s')",
               DoubleQuotes(id), DoubleQuotes(m_strBuildingID), DoubleQuotes(Text(IDC_PREFIX) + Text(IDC_OWN)),
               DoubleQuotes(Text(IDC_NAME)), DoubleQuotes(Text(IDC_TYPE)), DoubleQuotes(Text(IDC_VACANT)),
               DoubleQuotes(Text(IDC_REMARK)), DoubleQuotes(Text(IDC_BEGIN)));
    CAdoUtil::ExecuteNonQuerySql(sql);
    // The operator who adds a cell may view and edit it, as for a building he adds.
    for (const char* right : {"L", "E"}) {
        sql.Format("insert into cellpopedom (id, pid, opid, cellid, operat) values (newid(), '0', '%s', '%s', '%s')",
                   DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()), DoubleQuotes(id), right);
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

void CCellEDlg::OnKillfocusBegnumEdit()
{
    CString begin;
    GetDlgItemText(IDC_BEGIN, begin);
    // Falls back to the value an add starts with. The test is for a negative result, so a begin
    // number of 0 stays as typed.
    if (LeadingNumber(begin) < 0)
        SetDlgItemText(IDC_BEGIN, "1");
}

void CCellEDlg::OnCloseButton()
{
    OnClose();
}

void CCellEDlg::OnClose()
{
    // m_strID and m_strName are left untouched, so after a closed add the id is still empty
    // although the result is IDOK.
    EndDialog(IDOK);
}
