/*
 * Describes one table to the list form base class through a layout, a list query, a duplicate
 * query and a check of the required field, while the base runs the form. The list's two
 * notifications are handed straight to the base. Titles, layout fields and query columns stand in
 * one order, nine of each, so adding or moving a column means changing all three.
 */
#include "estatecore/services/CCleanArrangeDlg.h"

#include "platform/afx/win/ListCtrl.h"

namespace first {

namespace {

enum : int { IDC_CLEANARRANGE_LIST = 5043 };

ListFormLayout CleanArrangeLayout()
{
    ListFormLayout layout{IDC_CLEANARRANGE_LIST,
                          "清洁项目,清洁类别,清洁人,负责人,安排日期,清洁用时,清洁地段,清洁内容,备注",
                          {{3006, "NAME"},
                           {3007, "CLEANSORT", "清洁类别"},
                           {5046, "PURIFIER"},
                           {4078, "PRINCIPAL"},
                           {5047, "ARRANGEDATE", nullptr, nullptr, true, true},
                           {5049, "CLEANTIME"},
                           {4003, "ARRANGEPLACE"},
                           {4080, "ARRANGECONTENT"},
                           {3015, "AREMARK"}},
                          0,
                          listform::kCleanCaptions,
                          "CLEANEXAMINE",
                          "清洁项目"};
    layout.setsTitle = false;
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCleanArrangeDlg, CServiceListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_CLEANARRANGE_LIST, OnClickCleanarrangeList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CLEANARRANGE_LIST, OnItemchangedCleanarrangeList)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CCleanArrangeDlg::CCleanArrangeDlg(CWnd* parent) : CServiceListFormDlg(5106, CleanArrangeLayout(), parent) {}

BOOL CCleanArrangeDlg::OnInitDialog()
{
    CServiceListFormDlg::OnInitDialog();
    // The base initialises first, so the limits go to the edits of a dialog that is already set
    // up.
    LimitLongEdits({5049, 4080, 3015, 4003});
    return TRUE;
}

CString CCleanArrangeDlg::ListQuery() const
{
    return "SELECT NAME,CLEANSORT,PURIFIER,PRINCIPAL,ARRANGEDATE,CLEANTIME,ARRANGEPLACE,ARRANGECONTENT,AREMARK FROM "
           "CLEANEXAMINE";
}

CString CCleanArrangeDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    sql.Format("SELECT NAME FROM CLEANEXAMINE WHERE NAME = '%s'", DoubleQuotes(key));
    return sql;
}

BOOL CCleanArrangeDlg::CheckRequired(const CStringArray& values)
{
    // Only the first value, NAME, must be filled; when it is empty, Refuse supplies the return
    // value.
    return values[0].IsEmpty() ? Refuse("对不起，清洁项目不能为空！") : TRUE;
}

void CCleanArrangeDlg::OnDelButton()
{
    // The rows are forgotten only after a deletion that reports success.
    if (DeleteSelectedRows())
        ForgetDeletedRows();
}

void CCleanArrangeDlg::OnClickCleanarrangeList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CCleanArrangeDlg::OnItemchangedCleanarrangeList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

}  // namespace first
