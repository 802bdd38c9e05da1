#include "estatecore/core/CPrintSetDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/BillNumber.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"

#include <map>

namespace {

// The check box that chooses spreadsheet receipts (config ptype "mul").
constexpr int kSpreadsheetCheck = 19135;
// The edits enabled with the bill-number box.
constexpr int kBillEdits[] = {4001, 1008, 1009, 19132};

}  // namespace

BEGIN_MESSAGE_MAP(CPrintSetDlg, CBusinessDlg)
    ON_BN_CLICKED(19133, OnBillCheck)
    ON_BN_CLICKED(3138, OnOkButton)
END_MESSAGE_MAP()

BOOL CPrintSetDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // Read by name, so that a missing row leaves its control empty instead of
    // shifting the others.
    CAdoRows rows;
    CAdoUtil::ReadRows("select name, va from config where name in('PNUM','PBBILL','PBFRM', 'PRINTNUM', 'PDC', "
                       "'PBC', 'ptype') order by name",
                       rows);
    std::map<CString, CString> values;
    for (const auto& row : rows) {
        CString name = row[0];
        values[name.MakeUpper()] = row[1];
    }
    SetDlgItemText(1009, values["PDC"]);
    SetDlgItemText(1008, values["PBC"]);
    m_readNumber = values["PRINTNUM"];
    SetDlgItemText(19132, m_readNumber);
    SetDlgItemText(4001, values["PNUM"]);
    CheckDlgButton(19133, values["PBBILL"] == "TRUE" ? BST_CHECKED : BST_UNCHECKED);
    OnBillCheck();
    CheckDlgButton(4109, values["PBFRM"] == "TRUE" ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSpreadsheetCheck, values["PTYPE"] == "mul" ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CPrintSetDlg::OnBillCheck()
{
    const BOOL numbered = IsDlgButtonChecked(19133) == BST_CHECKED ? TRUE : FALSE;
    for (const int id : kBillEdits)
        GetDlgItem(id)->EnableWindow(numbered);
}

void CPrintSetDlg::OnOkButton()
{
    CString code, digits, step, number;
    GetDlgItemText(4001, code);
    GetDlgItemText(1008, digits);
    GetDlgItemText(1009, step);
    GetDlgItemText(19132, number);
    const BOOL numbered = IsDlgButtonChecked(19133) == BST_CHECKED ? TRUE : FALSE;
    if (numbered && (LeadingNumber(step) == 0 || LeadingNumber(digits) == 0 || LeadingNumber(number) == 0)) {
        MessageBox("您的设置不全面，请正确设置。", "提示", MB_ICONINFORMATION);
        return;
    }
    int value = 0;
    if (numbered && (!ReadBillNumber(number, value) || !ReadBillNumber(step, value))) {
        MessageBox("单据起始号码和步长须为0到2147483647之间的整数，请正确设置。", "提示", MB_ICONINFORMATION);
        return;
    }
    const CString form = CStringHelper::BOOLToString(IsDlgButtonChecked(4109) == BST_CHECKED);
    const CString receipts = IsDlgButtonChecked(kSpreadsheetCheck) == BST_CHECKED ? "mul" : "";
    CString sql;
    sql.Format("update config set va = '%s' where name = 'PNUM';update config set va = '%s' where name = 'PBBILL';"
               "update config set va = '%s' where name = 'PBFRM';update config set va = '%s' where name = 'PDC';"
               "update config set va = '%s' where name = 'PBC';update config set va = '%s' where name = 'ptype'",
               DoubleQuotes(code), CStringHelper::BOOLToString(numbered), form, DoubleQuotes(step),
               DoubleQuotes(digits), receipts);
    if (const Notice refused = SaveSettings(sql, number)) {
        ShowNotice(this, refused);
        return;
    }
    EndDialog(IDOK);
}

// Printing moves the running number on: the form writes it only when the
// operator changed it, and only over the number it showed.
Notice CPrintSetDlg::SaveSettings(const CString& otherSettings, const CString& number)
{
    CTransactionGuard guard;
    CAdoUtil::ExecuteNonQuerySql(otherSettings);
    if (number != m_readNumber) {
        CString sql;
        sql.Format("update config set va = '%s' where name = 'PRINTNUM' and va = '%s'", DoubleQuotes(number),
                   DoubleQuotes(m_readNumber));
        if (CAdoUtil::ExecuteChanges(sql) == 0) {
            // Told to the operator: a second OK sets the typed number over this one.
            m_readNumber = CAdoUtil::ExecuteString("select va from config where name = 'PRINTNUM'");
            return {"保存失败！\n打开本窗口后又打印了单据，单据起始号码现为" + m_readNumber + "，本次保存没有生效。",
                    NoticeIcon::Warning, "提示"};
        }
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
