/*
 * Adds and changes the rows at two levels below an estate: buildings or park groups, and below
 * them cells or parks. The base class owns the save: it joins the shown prefix and the own number,
 * checks the form, and then inserts a new row or updates a stored one against the copy read at
 * opening. The derived classes supply the table, the statements and the value lists through
 * virtual methods, with m_nKind 1 selecting the park side. SetInfo and SetType must come before
 * the window opens, since OnInitDialog depends on both and an empty row id means adding.
 */
#include "estatecore/estate/CFloorsDlg.h"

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

namespace {

enum : int {
    IDC_PREFIX = 19013,
    IDC_OWN = 4001,
    IDC_NAME = 3006,
    IDC_COUNT = 4003,
    IDC_SECOND = 4005,
    IDC_REMARK = 3015,
    IDC_LABEL1 = 19109,
    IDC_LABEL2 = 19110,
    IDC_SAVE = 3147,
    IDC_CLOSE = 3003
};

// The statement must hold exactly one %s, which takes the id. The count comes back as text so that
// it can go into a control and be compared with one.
CString Count(const char* sql, const CString& id)
{
    CString query;
    query.Format(sql, DoubleQuotes(id));
    CString count;
    count.Format("%d", CAdoUtil::ExecuteInt(query));
    return count;
}

}  // namespace

BEGIN_MESSAGE_MAP(CStructureRowDlg, CDialog)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

void CStructureRowDlg::SetInfo(CString parentId, CString rowId)
{
    m_strPID = parentId;
    m_strID = rowId;
}

void CStructureRowDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    int edit = 0;
    // The order fixes the indexes used elsewhere: 0 own number, 1 name, 2 second count, 3 remark.
    // IDC_COUNT is missing here because CFloorsDlg binds it to a member of its own.
    for (int id : {IDC_OWN, IDC_NAME, IDC_SECOND, IDC_REMARK})
        DDX_Control(dx, id, m_edits[edit++]);
}

void CStructureRowDlg::ReadStored()
{
    // Written() depends on m_nKind, so the kind must be set by now. Using the same column list as
    // Update makes the copy line up with the values written later.
    m_stored = ReadStoredRow(Written(), m_strID);
}

void CStructureRowDlg::LimitEdits()
{
    SetEditLimit(this);
    // Follows SetEditLimit so that the remark ends up with 4000 whatever limit was set before.
    m_edits[3].SetLimitText(4000);
    // The own number of a stored row is locked, because the full numbers of the rows below it
    // begin with this row's number.
    if (!m_strID.IsEmpty())
        m_edits[0].EnableWindow(FALSE);
}

void CStructureRowDlg::OnSaveButton()
{
    if (!IsEditLegit(this))
        return;
    const CString own = TextOf(this, IDC_OWN);
    // The dash separates the levels of a full number, and both OnInitDialog methods split at it,
    // so the own part may not contain one.
    if (own.Find('-') >= 0) {
        MessageBox("编号中请勿使用“－”字符。");
        return;
    }
    const bool adding = m_strID.IsEmpty();
    if (!adding) {
        // A refusal comes before the question; the checks run again with the write.
        if (Notice refusal = Refusal()) {
            ShowNotice(this, refusal);
            return;
        }
        if (MessageBox("确认要修改吗？\n 修改后原来的数据将丢失。", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
    }
    const CString id = adding ? CMyHelper::CreateGUID() : m_strID;
    // The prefix control already ends in a dash: "A-" and "3" make "A-3".
    const CString num = TextOf(this, IDC_PREFIX) + own;
    const auto insert = [&] {
        CAdoUtil::ExecuteNonQuerySql(InsertStatement(id, own, num));
        // Runs as part of the write, after the row exists, because the rights are looked up from
        // the tables by the new id. Update has no such step.
        AfterSave(id);
    };
    if (Notice outcome = adding ? CheckAndWrite([&] { return Refusal(); }, insert, "保存失败！") : Update(own, num)) {
        ShowNotice(this, outcome);
        return;
    }
    // Id and name are taken over after success alone, so a refused save leaves the getters as they
    // were.
    m_strID = id;
    m_strName = TextOf(this, IDC_NAME);
    // Must come before EndDialog, since the override still reads a control of the window.
    Saved();
    EndDialog(IDOK);
}

Notice CStructureRowDlg::Refusal()
{
    const CString own = TextOf(this, IDC_OWN);
    if (own.IsEmpty())
        return {"编号不能为空，请输入编号。", NoticeIcon::Information, "提示"};
    // The row's own id is passed along to leave it out of the count, so a stored row does not
    // collide with its own number. When adding, that id is empty.
    if (CountOtherRows(Table(), "num", TextOf(this, IDC_PREFIX) + own, "id", m_strID) > 0) {
        m_edits[0].SetSel(0, -1);
        m_edits[0].SetFocus();
        return {"该编号已经存在，请输入新的编号。", NoticeIcon::Information, "提示"};
    }
    if (TextOf(this, CountId()).IsEmpty())
        return {CountRequired(), NoticeIcon::Information, "提示"};
    // In CFloorDlg CountId() is this same control, so an empty one was already refused above; this
    // check matters for CFloorsDlg.
    if (TextOf(this, IDC_SECOND).IsEmpty())
        return {m_nKind == 1 ? "车位数不能为空。" : "房间数不能为空。", NoticeIcon::Information, "提示"};
    return {};
}

Notice CStructureRowDlg::Update(const CString& own, const CString& num)
{
    CString noun;
    // The window title serves as the noun in the message, so a park group is called "停车场集"
    // followed by its name. stored.front() is that name because Written() lists it first.
    GetWindowText(noun);
    const CString rowName = noun + "“" + m_stored.stored.front() + "”";
    const std::vector<CString> values = WrittenValues(own, num);
    return WriteRegisterRows(
        [&] { return Refusal(); },
        [&] {
            // Table, stored copy and new values are matched by position; the three must keep the
            // same column order.
            return std::vector<RegisterStatement>{{UpdateListedRow(Written(), m_stored, values), rowName}};
        },
        {"保存失败！", "保存"});
}

void CStructureRowDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CFloorsDlg::DoDataExchange(CDataExchange* dx)
{
    CStructureRowDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_COUNT, m_count);
}

BOOL CFloorsDlg::OnInitDialog()
{
    // The base call binds the edits through DoDataExchange, so the limits below have windows to
    // act on.
    CDialog::OnInitDialog();
    LimitEdits();
    // Four characters at most, so the count can reach 9999.
    m_count.SetLimitText(4);
    // When a stored row is changed, the number of rooms or parking spaces is shown but cannot be
    // edited.
    if (!m_strID.IsEmpty())
        m_edits[2].EnableWindow(FALSE);
    if (m_nKind == 1) {
        SetWindowText("停车场集");
        SetDlgItemText(IDC_LABEL1, "停车场数");
        SetDlgItemText(IDC_LABEL2, "车位数目");
    }
    CString sql;
    if (m_strID.IsEmpty()) {
        sql.Format("SELECT NUMBER FROM ESTATE WHERE ID='%s'", DoubleQuotes(m_strPID));
        // A new row takes the estate's NUMBER as its prefix; a stored row gets it from the join
        // below.
        m_strPrefix = CAdoUtil::ExecuteString(sql);
    } else {
        ReadStored();
        if (m_nKind == 1)
            sql.Format(
                "select e.number, p.name, p.PArkamount, p.caramount, p.remark, p.pid, p.num from parks p, estate e "
                "where e.id = p.pid and p.id = '%s'",
                DoubleQuotes(m_strID));
        else
            sql.Format("SELECT e.NUMBER, b.NAME, b.FLOORAMOUNT, b.RoomAmount, b.REMARK, b.pID, b.NUM FROM BUILDING b, "
                       "estate e WHERE e.id = b.pid AND b.ID = '%s'",
                       DoubleQuotes(m_strID));
        CAdoRows rows;
        if (CAdoUtil::ReadRows(sql, rows) && !rows.empty()) {
            const auto& row = rows.front();
            m_strPrefix = row[0];
            m_strName = row[1];
            m_strPID = row[5];
            // The first dash ends the estate's part, as CEstateEDlg refuses dashes in estate
            // numbers: in "A-3" the dash is at 1 and Mid(2) gives "3".
            const int dash = row[6].Find('-');
            SetDlgItemText(IDC_NAME, row[1]);
            SetDlgItemText(IDC_OWN, dash < 0 ? CString() : row[6].Mid(dash + 1));
            SetDlgItemText(IDC_SECOND, row[3]);
            SetDlgItemText(IDC_REMARK, row[4]);
        }
        // The child rows are counted and shown in place of the stored amount in row[2]. The text
        // is kept so that Saved can tell whether the user changed it.
        m_strOpeningCount = Count(m_nKind == 1 ? "select count(*) from park where pid = '%s'"
                                               : "select count(*) from cell where pid='%s'",
                                  m_strID);
        SetDlgItemText(IDC_COUNT, m_strOpeningCount);
    }
    // OnSaveButton joins prefix and own number without a separator, so the dash has to be part of
    // the control's text.
    SetDlgItemText(IDC_PREFIX, m_strPrefix + "-");
    return TRUE;
}

CString CFloorsDlg::CountRequired() const
{
    return m_nKind == 1 ? "停车场数不能为空。" : "层数不能为空。";
}

CString CFloorsDlg::InsertStatement(const CString& id, const CString& own, const CString& num)
{
    const CString name = DoubleQuotes(TextOf(this, IDC_NAME));
    const CString count = DoubleQuotes(TextOf(this, IDC_COUNT));
    const CString second = DoubleQuotes(TextOf(this, IDC_SECOND));
    const CString remark = DoubleQuotes(TextOf(this, IDC_REMARK));
    CString sql;
    // The park side numbers its rows itself: rownumber is one above the highest in the table, so 8
    // after 7, and 1 while the table is empty.
    if (m_nKind == 1)
        sql.Format("insert into parks (id, pid, name, parkamount, caramount, remark, num, type, rownumber) values "
                   "('%s','%s','%s','%s','%s','%s','%s','停车场',(select isnull(max(rownumber), 0) + 1 from parks))",
                   DoubleQuotes(id), DoubleQuotes(m_strPID), name, count, second, remark, DoubleQuotes(num));
    else
        sql.Format("INSERT INTO BUILDING (ID, PID, NUMBER, NAME, FLOORAMOUNT, RoomAmount, REMARK, NUM) VALUES "
                   "('%s','%s','%s','%s','%s','%s','%s','%s')",
                   DoubleQuotes(id), DoubleQuotes(m_strPID), DoubleQuotes(own), name, count, second, remark,
                   DoubleQuotes(num));
    return sql;
}

// The order must match WrittenValues for the same kind. A building has one column more, its own
// number in second place.
RegisterTable CFloorsDlg::Written() const
{
    if (m_nKind == 1)
        return {"parks", {"name", "parkamount", "caramount", "remark", "num"}};
    return {"building", {"name", "number", "FLOORAMOUNT", "roomamount", "remark", "num"}};
}

std::vector<CString> CFloorsDlg::WrittenValues(const CString& own, const CString& num)
{
    const CString name = TextOf(this, IDC_NAME);
    const CString count = TextOf(this, IDC_COUNT);
    const CString second = TextOf(this, IDC_SECOND);
    const CString remark = TextOf(this, IDC_REMARK);
    if (m_nKind == 1)
        return {name, count, second, remark, num};
    return {name, own, count, second, remark, num};
}

void CFloorsDlg::AfterSave(const CString& id)
{
    CString children;
    // The query selects the rows below the new one, not the new one itself, so the rights go to
    // cells or parks. CFloorDlg does the same for a single row.
    children.Format("select id from %s where pid = '%s'", m_nKind == 1 ? "PARK" : "CELL", DoubleQuotes(id));
    AddCellPopedom(children, CPopedomMng::GetPopedomMng()->GetID());
}

void CFloorsDlg::Saved()
{
    // Compared as text, so "03" differs from "3". For a new row the opening count is empty and an
    // empty entry was refused, so adding counts as a change.
    if (TextOf(this, IDC_COUNT) != m_strOpeningCount)
        m_nChange = 1;
}

void CFloorsDlg::OnCloseButton()
{
    // Closing discards the entry, so a caller asking GetChangeState is told of no change.
    m_nChange = 0;
    EndDialog(IDOK);
}

BOOL CFloorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LimitEdits();
    if (m_nKind == 1) {
        SetWindowText("停车场");
        SetDlgItemText(IDC_LABEL1, "车位数");
    }
    CString sql;
    if (m_strID.IsEmpty()) {
        // The prefix is the full number of the parent: floor 2 of building "A-3" becomes "A-3-2".
        sql.Format(m_nKind == 1 ? "select num from parks where id = '%s'" : "SELECT NUM FROM building WHERE ID='%s'",
                   DoubleQuotes(m_strPID));
        m_strPrefix = CAdoUtil::ExecuteString(sql);
    } else {
        ReadStored();
        if (m_nKind == 1)
            sql.Format("select p.num, p.name, p.cbamount, p.remark, p.pid, ps.num from park p, parks ps "
                       "where p.pid = ps.id and p.id = '%s'",
                       DoubleQuotes(m_strID));
        else
            sql.Format("select c.num, c.NAME, c.RoomAmount, c.REMARK, c.pID, b.NUM from cell c, building b "
                       "where b.id = c.pid and c.ID = '%s'",
                       DoubleQuotes(m_strID));
        CAdoRows rows;
        if (CAdoUtil::ReadRows(sql, rows) && !rows.empty()) {
            const auto& row = rows.front();
            m_strPrefix = row[5];
            m_strName = row[1];
            m_strPID = row[4];
            // The last dash is needed here because the prefix has one of its own: in "A-3-2" it is
            // at 3 and Mid(4) gives "2", where the first dash would give "3-2".
            const int dash = row[0].ReverseFind('-');
            SetDlgItemText(IDC_NAME, row[1]);
            SetDlgItemText(IDC_OWN, dash < 0 ? CString() : row[0].Mid(dash + 1));
            SetDlgItemText(IDC_REMARK, row[3]);
        }
        // Shows the rooms or parking spaces that exist, not the stored amount in row[2]. The edit
        // is then locked, but WrittenValues still reads it, so a save stores this counted number.
        SetDlgItemText(IDC_SECOND, Count(m_nKind == 1 ? "select count(*) from carbarn where pid = '%s'"
                                                      : "select count(*) from room where pid = '%s'",
                                         m_strID));
        m_edits[2].EnableWindow(FALSE);
    }
    SetDlgItemText(IDC_PREFIX, m_strPrefix + "-");
    return TRUE;
}

CString CFloorDlg::InsertStatement(const CString& id, const CString& own, const CString& num)
{
    const CString name = DoubleQuotes(TextOf(this, IDC_NAME));
    const CString count = DoubleQuotes(TextOf(this, IDC_SECOND));
    const CString remark = DoubleQuotes(TextOf(this, IDC_REMARK));
    CString sql;
    if (m_nKind == 1) {
        // ComposePark supplies the name, num and number of a park. WrittenValues makes the same
        // call, so adding and changing store them in the same form; the num argument serves cells
        // alone.
        const ParkNumbers park = ComposePark(m_strPrefix, own, TextOf(this, IDC_NAME));
        sql.Format("insert into park (ID, PID, NAME, CBAmount, REMARK, NUM, NUMBER) values "
                   "('%s','%s','%s','%s','%s','%s','%s')",
                   DoubleQuotes(id), DoubleQuotes(m_strPID), DoubleQuotes(park.name), count, remark,
                   DoubleQuotes(park.num), DoubleQuotes(park.number));
    } else {
        // TYPE is set to '0' here and is not among the columns of Written(), so a later change
        // leaves it alone.
        sql.Format("insert into cell (ID, PID, NAME, RoomAmount, REMARK, NUM, TYPE) values "
                   "('%s','%s','%s','%s','%s','%s','0')",
                   DoubleQuotes(id), DoubleQuotes(m_strPID), name, count, remark, DoubleQuotes(num));
    }
    return sql;
}

RegisterTable CFloorDlg::Written() const
{
    if (m_nKind == 1)
        return {"park", {"name", "CBamount", "remark", "num", "number"}};
    return {"cell", {"name", "roomamount", "remark", "num"}};
}

std::vector<CString> CFloorDlg::WrittenValues(const CString& own, const CString& num)
{
    const CString count = TextOf(this, IDC_SECOND);
    const CString remark = TextOf(this, IDC_REMARK);
    if (m_nKind == 1) {
        const ParkNumbers park = ComposePark(m_strPrefix, own, TextOf(this, IDC_NAME));
        return {park.name, count, remark, park.num, park.number};
    }
    return {TextOf(this, IDC_NAME), count, remark, num};
}

void CFloorDlg::AfterSave(const CString& id)
{
    CString row;
    // The new row itself is selected, as it is the cell or park the rights are for.
    row.Format("select id from %s where id = '%s'", m_nKind == 1 ? "PARK" : "CELL", DoubleQuotes(id));
    AddCellPopedom(row, CPopedomMng::GetPopedomMng()->GetID());
}
