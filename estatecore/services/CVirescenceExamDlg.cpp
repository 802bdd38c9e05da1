/*
 * Records the checks of greening belts, with a project tree on one side and the belts of the
 * chosen project in a list. Selecting a project node turns its number back into the ID of the
 * project row, which is kept in m_strProjectID. ListQuery builds its statement from that ID, so it
 * has to be set before the list is refilled. Clicks and item changes in the list are handed to the
 * base class, which takes its controls and columns from the layout given at construction.
 */
#include "estatecore/services/CVirescenceExamDlg.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace first {

namespace {

enum : int { IDC_PROJECT_TREE = 5064, IDC_EXAM_LIST = 5065 };

// The ten entries stand in the order of the ten headings and of the first ten columns in
// ListQuery, so a column is added or moved in all three places together. The entries marked true
// after the column name are the six check columns.
ExamLayout ExamLayout()
{
    return {IDC_EXAM_LIST,
            "绿化带名称,绿化面积,绿化日期,负责人,检查人,检查情况,检查地点,检查日期,处理结果,备注",
            80,
            {{3006, "NAME"},
             {3025, "VIRESCENCEAREA"},
             {5040, "DATE", false, nullptr, true},
             {4078, "PRINCIPAL"},
             {5056, "CENSOR", true},
             {5066, "EXAMCIRCS", true, "检查情况"},
             {5033, "EXAMPLACE", true},
             {5067, "EXAMDATE", true, nullptr, true},
             {5058, "DISPOSE", true},
             {5035, "EXAMREMARK", true}},
            "VIRESCENCEPARTICULAR",
            5056,
            "绿化带"};
}

}  // namespace

BEGIN_MESSAGE_MAP(CVirescenceExamDlg, CExamRegisterDlg)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PROJECT_TREE, OnSelchangedProjectTree)
    ON_NOTIFY(NM_CLICK, IDC_EXAM_LIST, OnClickExamList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_EXAM_LIST, OnItemchangedExamList)
END_MESSAGE_MAP()

CVirescenceExamDlg::CVirescenceExamDlg(CWnd* parent) : CExamRegisterDlg(5008, ExamLayout(), parent) {}

void CVirescenceExamDlg::DoDataExchange(CDataExchange* dx)
{
    CExamRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROJECT_TREE, m_tree);
}

BOOL CVirescenceExamDlg::OnInitDialog()
{
    CExamRegisterDlg::OnInitDialog();
    for (int id : {5035, 5058})
        static_cast<CEdit*>(GetDlgItem(id))->LimitText(4000);
    FillProjectTree();
    return TRUE;
}

void CVirescenceExamDlg::FillProjectTree()
{
    // This heading is the one node without a parent, which is how OnSelchangedProjectTree tells it
    // from a project.
    const HTREEITEM root = m_tree.InsertItem("绿化工程编号 名称", TVI_ROOT, TVI_LAST);
    CAdoRows rows;
    CAdoUtil::ReadRows("SELECT NUMBER,NAME FROM VIRESCENCEPRJ ORDER BY NUMBER", rows);
    for (const auto& row : rows) {
        CString text;
        text.Format("%s.%s", row[0], row[1]);
        m_tree.InsertItem(text, root, TVI_LAST);
    }
    m_tree.Expand(root, TVE_EXPAND);
}

CString CVirescenceExamDlg::ListQuery() const
{
    // Without a chosen project there is no statement at all, rather than one that looks for belts
    // with an empty PID.
    if (m_strProjectID.IsEmpty())
        return CString();
    CString sql;
    sql.Format(
        "SELECT NAME,VIRESCENCEAREA,DATE,PRINCIPAL,CENSOR,EXAMCIRCS,EXAMPLACE,EXAMDATE,DISPOSE,EXAMREMARK,ID FROM "
        "VIRESCENCEPARTICULAR WHERE PID = '%s'",
        DoubleQuotes(m_strProjectID));
    return sql;
}

void CVirescenceExamDlg::OnSelchangedProjectTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    // A cleared selection or the heading keeps the project chosen before, along with its list.
    if (!item || !m_tree.GetParentItem(item))
        return;
    // An open check belongs to a belt of the project chosen so far.
    IsSave();
    CString text = m_tree.GetItemText(item);
    CString number;
    // FillProjectTree built the text as number, dot, name, so the number is taken from before the
    // dot: "12.东区" gives "12".
    CStringHelper::DismemberCString(number, text, ".");
    CString sql;
    sql.Format("SELECT ID FROM VIRESCENCEPRJ WHERE NUMBER = '%s'", DoubleQuotes(number));
    m_strProjectID = CAdoUtil::ExecuteString(sql);
    FillList();
    // The refill replaced the rows, so a row index kept from the project before would point at a
    // belt of another project.
    m_nEditRow = -1;
    EnableButton(IDC_MODIFY_CANCEL, FALSE);
}

void CVirescenceExamDlg::OnClickExamList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CVirescenceExamDlg::OnItemchangedExamList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

}  // namespace first
