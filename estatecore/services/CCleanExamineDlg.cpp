/*
 * Sets up the check register for cleaning jobs by giving the base a layout and a query; loading,
 * editing and saving are the base's work. The 17 titles, the layout fields and the leading query
 * columns share one order, because the base uses a field's position as its list column.
 */
#include "estatecore/services/CCleanExamineDlg.h"

#include "platform/afx/win/Controls.h"

namespace first {

namespace {

enum : int { IDC_CLEANEXAMINE_LIST = 5052 };

ExamLayout CleanExamineLayout()
{
    // Fields with written set are the ones the user may edit. The focus goes to 5060, FACTTIME,
    // which is one of them and so is enabled once the form is open.
    return {IDC_CLEANEXAMINE_LIST,
            "清洁项目,清洁类别,清洁人,负责人,安排日期,安排清洁用时,实际清洁用时,安排清洁地段,实际清洁地段,"
            "安排清洁内容,实际清洁内容,清洁安排备注,检查情况,检查人员,检查日期,处理结果,清洁检查备注",
            60,
            {{3006, "NAME"},
             {3007, "CLEANSORT", false, "清洁类别"},
             {5046, "PURIFIER"},
             {4078, "PRINCIPAL"},
             {5047, "ARRANGEDATE", false, nullptr, true},
             {5049, "CLEANTIME"},
             {5060, "FACTTIME", true},
             {4003, "ARRANGEPLACE"},
             {5053, "FACTPLACE", true},
             {4080, "ARRANGECONTENT"},
             {5054, "FACTCONTENT", true},
             {5061, "AREMARK"},
             {5055, "EXAMINECIRCS", true, "检查情况"},
             {5056, "CENSOR", true},
             {5057, "EXAMINEDATE", true, nullptr, true},
             {5058, "DISPOSE", true},
             {5062, "EREMARK", true}},
            "CLEANEXAMINE",
            5060,
            "清洁项目"};
}

}  // namespace

BEGIN_MESSAGE_MAP(CCleanExamineDlg, CExamRegisterDlg)
    ON_NOTIFY(NM_CLICK, IDC_CLEANEXAMINE_LIST, OnClickCleanexamineList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CLEANEXAMINE_LIST, OnItemchangedCleanexamineList)
END_MESSAGE_MAP()

CCleanExamineDlg::CCleanExamineDlg(CWnd* parent) : CExamRegisterDlg(5007, CleanExamineLayout(), parent) {}

BOOL CCleanExamineDlg::OnInitDialog()
{
    CExamRegisterDlg::OnInitDialog();
    // The casts hold because each id here belongs to a field with neither an enumeration nor a
    // date picker, for which the base makes a CEdit.
    for (int id : {5061, 5062, 4080, 5053, 5054, 4003, 5058})
        static_cast<CEdit*>(GetDlgItem(id))->LimitText(4000);
    return TRUE;
}

CString CCleanExamineDlg::ListQuery() const
{
    // ID follows the 17 field columns, at index 17, where ListedScope looks for it.
    return "SELECT NAME,CLEANSORT,PURIFIER,PRINCIPAL,ARRANGEDATE,CLEANTIME,FACTTIME,ARRANGEPLACE,FACTPLACE,"
           "ARRANGECONTENT,FACTCONTENT,AREMARK,EXAMINECIRCS,CENSOR,EXAMINEDATE,DISPOSE,EREMARK,ID FROM CLEANEXAMINE";
}

void CCleanExamineDlg::OnClickCleanexamineList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CCleanExamineDlg::OnItemchangedCleanexamineList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

}  // namespace first
