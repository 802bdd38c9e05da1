/*
 * Shows a single room in a form and gathers the edits into a RoomForm for saving. SetRoomNum comes
 * before the dialog opens; ShowRoom then fills the controls and remembers the row as read in
 * m_listed. Save validates, passes Form() on for writing and lets Saved bring the remembered state
 * up to date. The colour is kept as text in m_strColor, which both the swatch and Form use.
 */
#include "estatecore/estate/CRoomInfoDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/estate/TilePainting.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CAdoUtil.h"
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

// The order is shared with the texts array in Form, which pairs the two by index: the twelve ids
// and twelve targets must stay in step.
const int kEditIds[] = {IDC_CELLNUM, IDC_OWN,      IDC_NAME,    IDC_BUILDAREA, IDC_USEAREA,   IDC_DAREA,
                        IDC_HALLS,   IDC_KITCHENS, IDC_TOILETS, IDC_LIVING,    IDC_BALCONIES, IDC_REMARK};
const int kCountIds[] = {IDC_HALLS, IDC_KITCHENS, IDC_TOILETS, IDC_LIVING, IDC_BALCONIES};
// What a commercial room does not show, with the labels.
const int kHiddenForCommerce[] = {IDC_KITCHENS, IDC_TOILETS, IDC_LIVING, IDC_BALCONIES, IDC_DAREA,
                                  19018,        19019,       19020,      19021,         19024};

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

// Can be called before the window exists, hence the handle test; OnInitDialog then locks the
// number of an existing room. It does not reload the form, which is what Reread does.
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
    // Comes after the combo boxes are filled, because ShowRoom selects by searching their items.
    ShowRoom();
    PaintSwatch();
    return TRUE;
}

void CRoomInfoDlg::ShowRoom()
{
    // Splits at the last dash: 3-2-101 gives cell 3-2 and own number 101. Without a dash the
    // position is -1, so Mid(0) takes the whole text and the cell stays empty.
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
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty()) {
        // With no row to show, the remembered room holds just the number and no values, and the
        // controls keep their contents.
        m_listed = ListedRoom(m_strNum, {});
        return;
    }
    const auto& row = rows.front();
    m_listed = ListedRoom(m_strNum, row);
    // One entry per selected column, in SELECT order. A 0 marks a column without an edit: the two
    // combo boxes and the colour are handled after the loop.
    const int ids[] = {IDC_NAME,     0,           0,          IDC_BUILDAREA, IDC_USEAREA, IDC_HALLS,
                       IDC_KITCHENS, IDC_TOILETS, IDC_LIVING, IDC_BALCONIES, IDC_REMARK,  0,
                       IDC_DAREA};
    for (size_t column = 0; column < std::size(ids); ++column) {
        if (ids[column])
            SetDlgItemText(ids[column], row[column]);
    }
    // An empty value clears the selection instead of searching for an empty text.
    m_isBelong.SetCurSel(row[1].IsEmpty() ? -1 : m_isBelong.FindString(-1, row[1]));
    m_sunny.SetCurSel(row[2].IsEmpty() ? -1 : m_sunny.FindString(-1, row[2]));
    m_strColor = row[11];
}

void CRoomInfoDlg::PaintSwatch()
{
    // The old brush has to be released before the object can take a new one. Invalidate then makes
    // the swatch ask OnCtlColor for it again.
    m_swatch.DeleteObject();
    m_swatch.CreateSolidBrush(TileColor(m_strColor));
    if (CWnd* swatch = GetDlgItem(IDC_SWATCH))
        swatch->Invalidate();
}

HBRUSH CRoomInfoDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_SWATCH) {
        dc->SetBkColor(TileColor(m_strColor));
        // The window paints with this brush after the handler returns, so it must be a member and
        // not a local object.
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
    // Keeps the choice as decimal red, green and blue: RGB(255, 128, 0) becomes 255,128,0. It
    // reaches the database only with the next save.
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

// Stops at the first problem and tells the operator. The own number is the one field that must be
// filled in.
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

// The number the form would have if saved as it stands, which can differ from m_strNum until Saved
// takes it over.
CString CRoomInfoDlg::GetPendingNum() const
{
    return RoomFormNum(Form());
}

BOOL CRoomInfoDlg::Save()
{
    if (!Validate())
        return FALSE;
    // A notice that tests true is a refusal, so it is shown and the form keeps its state for
    // another try.
    if (const Notice outcome = SaveRoomForm(Form())) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    Saved();
    return TRUE;
}

void CRoomInfoDlg::Reread()
{
    ShowRoom();
    PaintSwatch();
}

// m_nNew is cleared last because Form() copies it and m_strNum into the result, and both lines
// above need the state as it was for the write. Afterwards the next save counts as a change of an
// existing room.
void CRoomInfoDlg::Saved()
{
    m_listed = WrittenRoom(Form());
    m_strNum = GetPendingNum();
    m_nNew = 0;
}

RoomForm CRoomInfoDlg::Form() const
{
    RoomForm form;
    form.num = m_strNum;
    form.isNew = m_nNew != 0;
    form.kind = static_cast<int>(m_nKind);
    CString* texts[] = {&form.cellNum, &form.own,         &form.name,      &form.buildArea,
                        &form.useArea, &form.furtherArea, &form.halls,     &form.kitchens,
                        &form.toilets, &form.livingRooms, &form.balconies, &form.remark};
    for (size_t edit = 0; edit < std::size(kEditIds); ++edit)
        GetDlgItemText(kEditIds[edit], *texts[edit]);
    m_isBelong.GetWindowText(form.isBelong);
    m_sunny.GetWindowText(form.sunny);
    form.color = m_strColor;
    // Sends along the row as last read or written, next to the values now in the form.
    form.listed = m_listed;
    return form;
}
