/*
 * Lists and edits the belts that belong to the project whose id is in m_strPID. The caller sets
 * that id, the number and the name before DoModal, since OnInitDialog shows them and the queries
 * filter by the id. The cycle of adding, changing and saving is the base class's; this class
 * supplies the layout, the queries and the checks.
 */
#include "estatecore/services/CVirescenceDetailDlg.h"

#include "platform/afx/win/ListCtrl.h"

namespace first {

namespace {

enum : int { IDC_DETAIL_LIST = 5036, IDC_AREA = 3025 };

ListFormLayout DetailLayout()
{
    // The titles, the fields and the columns of ListQuery must keep one order, as the list is
    // matched to the form by place.
    ListFormLayout layout{IDC_DETAIL_LIST,
                          "绿化带名称,植被名称,绿化面积,绿化日期,地点,负责人,备注",
                          {{3006, "NAME"},
                           {5038, "VEGETATIONNAME"},
                           {IDC_AREA, "VIRESCENCEAREA"},
                           {5040, "DATE", nullptr, nullptr, true, true},
                           {4003, "PLACE"},
                           {4078, "PRINCIPAL"},
                           {3015, "REMARK"}},
                          0,
                          listform::kVirescenceCaptions,
                          "VIRESCENCEPARTICULAR",
                          "绿化带"};
    layout.setsTitle = false;
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVirescenceDetailDlg, CServiceListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_DETAIL_LIST, OnClickDetailList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DETAIL_LIST, OnItemchangedDetailList)
    ON_EN_KILLFOCUS(IDC_AREA, OnKillfocusAreaEdit)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CVirescenceDetailDlg::CVirescenceDetailDlg(CWnd* parent) : CServiceListFormDlg(5005, DetailLayout(), parent)
{
    // The base constructor set "0". Empty is what ClickAddButton takes as no project given.
    m_strPID.Empty();
}

BOOL CVirescenceDetailDlg::OnInitDialog()
{
    CServiceListFormDlg::OnInitDialog();
    LimitLongEdits({3015});
    SetDlgItemText(5063, m_strNumber);
    SetDlgItemText(5064, m_strName);
    return TRUE;
}

void CVirescenceDetailDlg::ClickAddButton()
{
    // A belt without a project would belong to nothing.
    if (Caption(IDC_ADD_SAVE) == m_layout.captions.add && m_strPID.IsEmpty()) {
        Refuse("对不起，请先选择绿化工程！");
        return;
    }
    CServiceListFormDlg::ClickAddButton();
}

CString CVirescenceDetailDlg::ListQuery() const
{
    CString sql;
    sql.Format("SELECT NAME,VEGETATIONNAME,VIRESCENCEAREA,DATE,PLACE,PRINCIPAL,REMARK FROM VIRESCENCEPARTICULAR WHERE "
               "PID = '%s'",
               DoubleQuotes(m_strPID));
    return sql;
}

CString CVirescenceDetailDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    // The same belt name may occur in two projects, but only once in each.
    sql.Format("SELECT NAME FROM VIRESCENCEPARTICULAR WHERE NAME = '%s' AND PID = '%s'", DoubleQuotes(key),
               DoubleQuotes(m_strPID));
    return sql;
}

BOOL CVirescenceDetailDlg::CheckRequired(const CStringArray& values)
{
    // Place 0 is NAME, the first field of the layout.
    return values[0].IsEmpty() ? Refuse("对不起，绿化带名称不能为空！") : TRUE;
}

void CVirescenceDetailDlg::OnDelButton()
{
    // The form is emptied only once the rows are gone; otherwise it keeps showing them.
    if (DeleteSelectedRows())
        ForgetDeletedRows();
}

void CVirescenceDetailDlg::OnKillfocusAreaEdit()
{
    CheckPlainNumber(IDC_AREA);
}

void CVirescenceDetailDlg::OnClickDetailList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CVirescenceDetailDlg::OnItemchangedDetailList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

}  // namespace first
