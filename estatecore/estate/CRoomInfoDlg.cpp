#include "estatecore/estate/CRoomInfoDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/estate/TilePainting.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_CELLNUM = 4041,
    IDC_OWN = 4001,
    IDC_NAME = 3006,
    IDC_ISBELONG = 4065,
    IDC_SUNNY = 4066,
    IDC_BUILDAREA = 4030,
    IDC_USEAREA = 4031,
    IDC_DAREA = 4051,
    IDC_HALLS = 4046,
    IDC_KITCHENS = 4067,
    IDC_TOILETS = 4048,
    IDC_LIVING = 4049,
    IDC_BALCONIES = 4050,
    IDC_REMARK = 3015,
    IDC_SWATCH = 3021,
    IDC_COLOR = 3138
};

const int kEditIds[] = {IDC_CELLNUM, IDC_OWN,      IDC_NAME,    IDC_BUILDAREA, IDC_USEAREA,   IDC_DAREA,
                        IDC_HALLS,   IDC_KITCHENS, IDC_TOILETS, IDC_LIVING,    IDC_BALCONIES, IDC_REMARK};
const int kCountIds[] = {IDC_HALLS, IDC_KITCHENS, IDC_TOILETS, IDC_LIVING, IDC_BALCONIES};
// What a commercial room does not show, with the labels.
const int kHiddenForCommerce[] = {IDC_KITCHENS, IDC_TOILETS, IDC_LIVING, IDC_BALCONIES, IDC_DAREA,
                                  19018,        19019,       19020,      19021,         19024};
const char* const kUseTypes[] = {"自用", "商用", "商铺用"};

}  // namespace

BEGIN_MESSAGE_MAP(CRoomInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_COLOR, OnColorButton)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_EN_KILLFOCUS(IDC_BUILDAREA, OnKillfocusBuildArea)
    ON_EN_KILLFOCUS(IDC_USEAREA, OnKillfocusUseArea)
    ON_EN_KILLFOCUS(IDC_DAREA, OnKillfocusFurtherArea)
END_MESSAGE_MAP()

CRoomInfoDlg::CRoomInfoDlg(CWnd* parent) : CDialog(4014, parent) {}

void CRoomInfoDlg::SetRoomNum(CString num, UINT kind, int newRoom)
{
    m_strNum = num;
    m_nKind = kind;
    m_nNew = newRoom;
    if (!num.IsEmpty() && GetSafeHwnd())
        GetDlgItem(IDC_OWN)->EnableWindow(FALSE);
}

void CRoomInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (size_t edit = 0; edit < std::size(kEditIds); ++edit)
        DDX_Control(dx, kEditIds[edit], m_edits[edit]);
    DDX_Control(dx, IDC_ISBELONG, m_isBelong);
    DDX_Control(dx, IDC_SUNNY, m_sunny);
}

BOOL CRoomInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("维护房间信息", 1)) {
        for (int id : kEditIds)
            GetDlgItem(id)->EnableWindow(FALSE);
        for (int id : {IDC_ISBELONG, IDC_SUNNY, IDC_SWATCH, IDC_COLOR})
            GetDlgItem(id)->EnableWindow(FALSE);
    }
    CViewKitHelper::initComBox(&m_isBelong, "是否");
    CViewKitHelper::initComBox(&m_sunny, "朝向");
    if (m_nKind == 1) {
        for (int id : kHiddenForCommerce)
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    if (!m_nNew)
        GetDlgItem(IDC_OWN)->EnableWindow(FALSE);
    ShowRoom();
    PaintSwatch();
    return TRUE;
}

void CRoomInfoDlg::ShowRoom()
{
    const int dash = m_strNum.ReverseFind('-');
    SetDlgItemText(IDC_OWN, m_strNum.Mid(dash + 1));
    SetDlgItemText(IDC_CELLNUM, dash < 0 ? CString() : m_strNum.Left(dash));
    if (m_nNew) {
        SetDlgItemText(IDC_NAME, m_strNum.Mid(dash + 1));
        return;
    }
    CString sql;
    sql.Format("SELECT NAME,ISBELONG,WITHASUNNY,BUILDAREA,USEAREA,HAMOUNT,CAMOUNT,TAMOUNT,DAMOUNT,VAMOUNT,REMARK,color,"
               "darea FROM ROOM WHERE NUM = '%s'",
               DoubleQuotes(m_strNum));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty())
        return;
    const auto& row = rows.front();
    const int ids[] = {IDC_NAME,     0,           0,          IDC_BUILDAREA, IDC_USEAREA, IDC_HALLS,
                       IDC_KITCHENS, IDC_TOILETS, IDC_LIVING, IDC_BALCONIES, IDC_REMARK,  0,
                       IDC_DAREA};
    for (size_t column = 0; column < std::size(ids); ++column) {
        if (ids[column])
            SetDlgItemText(ids[column], row[column]);
    }
    m_isBelong.SetCurSel(row[1].IsEmpty() ? -1 : m_isBelong.FindString(-1, row[1]));
    m_sunny.SetCurSel(row[2].IsEmpty() ? -1 : m_sunny.FindString(-1, row[2]));
    m_strColor = row[11];
}

void CRoomInfoDlg::PaintSwatch()
{
    m_swatch.DeleteObject();
    m_swatch.CreateSolidBrush(TileColor(m_strColor));
    if (CWnd* swatch = GetDlgItem(IDC_SWATCH))
        swatch->Invalidate();
}

HBRUSH CRoomInfoDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_SWATCH) {
        dc->SetBkColor(TileColor(m_strColor));
        return m_swatch;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CRoomInfoDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    PaintSwatch();
}

void CRoomInfoDlg::OnColorButton()
{
    CColorDialog chooser(TileColor(m_strColor), 0, this);
    if (chooser.DoModal() != IDOK)
        return;
    const COLORREF color = chooser.GetColor();
    m_strColor.Format("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
    PaintSwatch();
}

void CRoomInfoDlg::OnKillfocusBuildArea()
{
    CheckNumberEdit(GetDlgItem(IDC_BUILDAREA));
}

void CRoomInfoDlg::OnKillfocusUseArea()
{
    CheckNumberEdit(GetDlgItem(IDC_USEAREA));
}

void CRoomInfoDlg::OnKillfocusFurtherArea()
{
    CheckNumberEdit(GetDlgItem(IDC_DAREA));
}

BOOL CRoomInfoDlg::Validate()
{
    for (int id : {IDC_CELLNUM, IDC_OWN, IDC_NAME, IDC_REMARK}) {
        CString text;
        GetDlgItemText(id, text);
        if (text.Find('\'') >= 0) {
            AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
            return FALSE;
        }
    }
    CString own;
    GetDlgItemText(IDC_OWN, own);
    if (own.IsEmpty()) {
        MessageBox("编号不能为空。", "提示", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}

CString CRoomInfoDlg::GetPendingNum() const
{
    CString cellNum, own;
    GetDlgItemText(IDC_CELLNUM, cellNum);
    GetDlgItemText(IDC_OWN, own);
    return cellNum + "-" + own;
}

BOOL CRoomInfoDlg::Save()
{
    if (!Validate())
        return FALSE;
    const auto write = [&] {
        for (const CString& statement : SaveStatements())
            CAdoUtil::ExecuteNonQuerySql(statement);
    };
    if (const Notice outcome = CheckAndWrite([&] { return Refusal(); }, write, "保存失败")) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    Saved();
    return TRUE;
}

void CRoomInfoDlg::Saved()
{
    m_strNum = GetPendingNum();
    m_nNew = 0;
}

Notice CRoomInfoDlg::Refusal() const
{
    CString cellNum, name, buildArea, useArea;
    GetDlgItemText(IDC_CELLNUM, cellNum);
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_BUILDAREA, buildArea);
    GetDlgItemText(IDC_USEAREA, useArea);
    const CString fullNumber = GetPendingNum();
    CString sql;
    sql.Format("select num from room where num = '%s'", DoubleQuotes(fullNumber));
    // A new room's proposed number is as much taken as a typed one: another
    // desk may have added the room it proposes.
    if (!CAdoUtil::ExecuteString(sql).IsEmpty() && (m_nNew || fullNumber != m_strNum))
        return {"此编号已经存在，请选择其它的编号。", NoticeIcon::Information, "提示"};
    sql.Format("select num from room where name = '%s' and num like '%s-%%' escape '\\' and num <> '%s'",
               DoubleQuotes(name), LikeLiteral(cellNum), DoubleQuotes(m_strNum));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"此名称已经存在，请选择其它的名称 。", NoticeIcon::Information, "提示"};
    if (CStringHelper::atold(useArea.IsEmpty() ? CString("0") : useArea) >
        CStringHelper::atold(buildArea.IsEmpty() ? CString("0") : buildArea))
        return {"套内面积不能大于建筑面积。", NoticeIcon::Information, "提示"};
    return {};
}

std::vector<CString> CRoomInfoDlg::SaveStatements() const
{
    CString texts[std::size(kEditIds)];
    for (size_t edit = 0; edit < std::size(kEditIds); ++edit)
        GetDlgItemText(kEditIds[edit], texts[edit]);
    const CString& cellNum = texts[0];
    const CString& name = texts[2];
    const CString fullNumber = GetPendingNum();
    CString buildArea = texts[3].IsEmpty() ? CString("0") : texts[3];
    CString useArea = texts[4].IsEmpty() ? CString("0") : texts[4];
    CString counts[5];
    for (int count = 0; count < 5; ++count)
        counts[count].Format("%d", LeadingNumber(texts[6 + count]));
    CString isBelong, sunny;
    m_isBelong.GetWindowText(isBelong);
    m_sunny.GetWindowText(sunny);
    const CString useType = kUseTypes[m_nKind < 3 ? m_nKind : 0];
    CString sql;
    if (m_nNew) {
        CString cell;
        cell.Format("select id from cell where num = '%s'", DoubleQuotes(cellNum));
        sql.Format(
            "insert into room (id, pid, name, num, isbelong, withasunny, buildarea, usearea, hamount, camount, "
            "tamount, damount, vamount, remark, usetype, color, upstate, darea) values ('%s','%s','%s','%s','%s',"
            "'%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','0','%s')",
            CMyHelper::CreateGUID(), DoubleQuotes(CAdoUtil::ExecuteString(cell)), DoubleQuotes(name),
            DoubleQuotes(fullNumber), DoubleQuotes(isBelong), DoubleQuotes(sunny), DoubleQuotes(buildArea),
            DoubleQuotes(useArea), counts[0], counts[1], counts[2], counts[3], counts[4], DoubleQuotes(texts[11]),
            useType, DoubleQuotes(m_strColor), DoubleQuotes(texts[5]));
        // A new room counts in its cell's rooms in the transaction that adds it.
        return {sql, "UPDATE CELL SET ROOMAMOUNT = (SELECT count(*) FROM ROOM r WHERE r.pid = CELL.ID) WHERE NUM = '" +
                         DoubleQuotes(cellNum) + "'"};
    }
    sql.Format("select buildarea, usearea, upstate from room where num = '%s'", DoubleQuotes(m_strNum));
    CAdoRows stored;
    CAdoUtil::ReadRows(sql, stored);
    const bool areasChanged = stored.empty() || stored.front()[0] != buildArea || stored.front()[1] != useArea;
    const CString upState = areasChanged ? CString("0") : stored.front()[2];
    // The areas price the room's area-based charges.
    const bool repriced = stored.empty() ||
                          CStringHelper::atold(stored.front()[0]) != CStringHelper::atold(buildArea) ||
                          CStringHelper::atold(stored.front()[1]) != CStringHelper::atold(useArea);
    sql.Format("update room set NAME = '%s', ISBELONG = '%s', WITHASUNNY = '%s', BUILDAREA = '%s', USEAREA = '%s', "
               "HAMOUNT = '%s', CAMOUNT = '%s', TAMOUNT = '%s', DAMOUNT = '%s', VAMOUNT = '%s', REMARK = '%s', "
               "color = '%s', upstate = '%s', darea = '%s' where NUM = '%s'",
               DoubleQuotes(name), DoubleQuotes(isBelong), DoubleQuotes(sunny), DoubleQuotes(buildArea),
               DoubleQuotes(useArea), counts[0], counts[1], counts[2], counts[3], counts[4], DoubleQuotes(texts[11]),
               DoubleQuotes(m_strColor), DoubleQuotes(upState), DoubleQuotes(texts[5]), DoubleQuotes(m_strNum));
    if (!repriced)
        return {sql};
    return {sql, CPopedomMng::RoomQueueStatement(m_strNum)};
}
