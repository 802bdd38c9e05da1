/*
 * Runs the form that adds a row to ESTATE or changes one. SetModify has to be called before the
 * window opens, because OnInitDialog decides from the mode whether to load a row. A save reads the
 * controls into a list of texts in kFields order, checks the number, and then either inserts the
 * list under a fresh GUID or updates the row against the copy taken at opening. The position in
 * kFields is what ties a control, its column and its value together. After a successful save the
 * id and name stay readable through the getters.
 */
#include "estatecore/estate/CEstateEDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/EstateDates.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"

#include <iterator>

namespace {

enum : int { IDC_NUMBER = 4001, IDC_NAME = 3006, IDC_SAVE = 3147, IDC_CLOSE = 3003 };

// The form's controls and their ESTATE columns, in the order they are read and written.
const struct {
    int id;
    const char* column;
    // True for the three date pickers, which are shown and read through the date functions. The
    // other 14 entries are edits and fill m_edits exactly, so a new edit here needs a larger array
    // there.
    bool date;
} kFields[] = {
    {IDC_NUMBER, "NUMBER", false},   {IDC_NAME, "NAME", false},   {4003, "PLACE", false},
    {4005, "OCCUPYAREA", false},     {4006, "BUILDAREA", false},  {4007, "USEAREA", false},
    {4, "VIRESCENCERATE", false},    {4009, "DEVELOPER", false},  {4010, "BUILDER", false},
    {4019, "STARTDATE", true},       {4020, "ENDDATE", true},     {4021, "HANDOVERDATE", true},
    {4014, "GENERALMANAGER", false}, {4015, "TELEPHONE", false},  {4016, "MPRINCIPAL", false},
    {4017, "LDEPUTY", false},        {4018, "WPRINCIPAL", false},
};

// The columns the editor writes: the form's, then the kind word.
RegisterTable EstateTable()
{
    RegisterTable table{"ESTATE", {}};
    for (const auto& field : kFields)
        table.columns.emplace_back(field.column);
    // The kind comes last, so stored[i] and kFields[i] mean the same column for the 17 form
    // fields, and Update can append the kind to the form's values.
    table.columns.emplace_back("type");
    return table;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEstateEDlg, CDialog)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CEstateEDlg::CEstateEDlg(CWnd* parent) : CDialog(7001, parent) {}

void CEstateEDlg::SetModify(int mode, CString estateId, CString kind)
{
    m_nMode = mode;
    m_strID = estateId;
    m_strKind = kind;
}

CString CEstateEDlg::TypeOfKind(const CString& kind)
{
    // The words are compared whole: "商务层" gives "商务楼" and "县城" gives "商铺". An empty or unlisted
    // word falls through to "小区".
    for (const char* word : {"商务楼", "商务层", "商务管理层"}) {
        if (kind == word)
            return "商务楼";
    }
    for (const char* word : {"商铺", "县城", "商铺层", "商铺管理层"}) {
        if (kind == word)
            return "商铺";
    }
    return "小区";
}

void CEstateEDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    int edit = 0;
    for (const auto& field : kFields) {
        // Pickers are skipped without using up an index, so positions in m_edits and kFields drift
        // apart: GENERALMANAGER is entry 12 of kFields but m_edits[9].
        if (!field.date)
            DDX_Control(dx, field.id, m_edits[edit++]);
    }
}

CDateTimeCtrl& CEstateEDlg::Picker(int id)
{
    // The id must be one of the date entries in kFields, since the control is cast and
    // dereferenced at once.
    return *static_cast<CDateTimeCtrl*>(GetDlgItem(id));
}

BOOL CEstateEDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    SetWindowText(m_strKind);
    // Any mode but 1 counts as adding: the pickers start from an empty date and no row is read.
    if (m_nMode != 1) {
        for (const auto& field : kFields) {
            if (field.date)
                ShowStoredDate(Picker(field.id), CString());
        }
        return TRUE;
    }
    // This copy is also what Update hands over as the former state, so it is taken before the user
    // can change anything.
    m_stored = ReadStoredRow(EstateTable(), m_strID);
    m_strName = m_stored.stored[1];
    for (size_t column = 0; column < std::size(kFields); ++column) {
        const CString& value = m_stored.stored[column];
        if (kFields[column].date)
            ShowStoredDate(Picker(kFields[column].id), value);
        else
            GetDlgItem(kFields[column].id)->SetWindowText(value);
    }
    // The numbers of buildings and park groups are stored with this number as their prefix, so
    // changing it here would leave them with the old one.
    m_edits[0].SetReadOnly(TRUE);
    return TRUE;
}

BOOL CEstateEDlg::Refuse(const CString& text)
{
    MessageBox(text, "提示：", MB_OK | MB_ICONWARNING);
    return FALSE;
}

void CEstateEDlg::OnSaveButton()
{
    if (!IsEditLegit(this))
        return;
    std::vector<CString> values;
    for (const auto& field : kFields) {
        CString text;
        if (field.date)
            text = ChosenDate(Picker(field.id));
        else
            GetDlgItemText(field.id, text);
        values.push_back(text);
    }
    if (!CheckNumber(values[0]))
        return;
    // A new id stays in this local until the write has succeeded; after a refusal m_strID is as it
    // was and the form remains open.
    const CString id = m_nMode == 1 ? m_strID : CMyHelper::CreateGUID();
    const Notice outcome =
        m_nMode == 1 ? Update(values)
                     : CheckAndWrite([&] { return TakenRefusal(values); },
                                     [&] { CAdoUtil::ExecuteNonQuerySql(InsertStatement(values, id)); }, "保存失败!");
    if (outcome) {
        ShowNotice(this, outcome);
        return;
    }
    m_strID = id;
    m_strName = values[1];
    // The mode falls back to adding, so the object needs another SetModify before it can change a
    // row again.
    m_nMode = 0;
    EndDialog(IDOK);
}

BOOL CEstateEDlg::CheckNumber(const CString& number)
{
    if (number.IsEmpty())
        return Refuse("对不起，编号不能为空！\n请您重新输入！");
    // CFloorsDlg cuts a building's own number off at the first dash. Estate "A" with building
    // "A-3" gives "3", but an estate "A-1" with "A-1-3" would give "1-3".
    if (number.Find('-') >= 0) {
        MessageBox("编号中请勿使用“-”字符。", "提示", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}

Notice CEstateEDlg::TakenRefusal(const std::vector<CString>& values)
{
    if (m_nMode == 1)
        return {};
    const CString& number = values[0];
    const CString& name = values[1];
    CString sql;
    sql.Format("SELECT * FROM ESTATE WHERE NUMBER = '%s'", DoubleQuotes(number));
    CString text;
    // A non-empty result means the number is taken. The text is selected so that typing replaces
    // it.
    if (!CAdoUtil::ExecuteString(sql).IsEmpty()) {
        m_edits[0].SetFocus();
        m_edits[0].SetSel(0, -1);
        text.Format("对不起，“%s”编号已存在！\n请您重新输入！", number);
        return {text, NoticeIcon::Warning, "提示："};
    }
    sql.Format("SELECT * FROM ESTATE WHERE Name = '%s' and number != '%s'", DoubleQuotes(name), DoubleQuotes(number));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty()) {
        text.Format("对不起，名称为“%s”已存在！\n请您重新输入！", name);
        return {text, NoticeIcon::Warning, "提示："};
    }
    return {};
}

// Takes the values by copy because the kind is appended to them, in the place EstateTable gives
// it. The message names the row by its stored number, stored[0].
Notice CEstateEDlg::Update(std::vector<CString> values)
{
    values.push_back(m_strKind);
    const CString rowName = "管理区域“" + m_stored.stored[0] + "”";
    return WriteRegisterRows(
        [] { return Notice(); },
        [&] {
            return std::vector<RegisterStatement>{{UpdateListedRow(EstateTable(), m_stored, values), rowName}};
        },
        {"保存失败!", "保存"});
}

CString CEstateEDlg::InsertStatement(const std::vector<CString>& values, const CString& id) const
{
    CString columns;
    CString literals;
    // Both strings grow in step and start with a comma, so they fit behind the fixed ID and PID:
    // "A1" and "East" give ",NUMBER,NAME" and ",'A1','East'". There must be no more values than
    // kFields has entries.
    for (size_t column = 0; column < values.size(); ++column) {
        columns += CString(",") + kFields[column].column;
        literals += ",'" + DoubleQuotes(values[column]) + "'";
    }
    CString sql;
    // The parent id '0' places the estate directly below the root, the picture CGraphMyView opens
    // first.
    sql.Format("INSERT INTO ESTATE (ID,PID%s,type) VALUES ('%s','0'%s,'%s')", columns, id, literals,
               DoubleQuotes(TypeOfKind(m_strKind)));
    return sql;
}

void CEstateEDlg::OnCloseButton()
{
    OnClose();
}

void CEstateEDlg::OnClose()
{
    EndDialog(IDOK);
}
