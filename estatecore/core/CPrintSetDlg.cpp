#include "estatecore/core/CPrintSetDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/BillNumber.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"

#include <map>
#include <vector>

namespace {

// The check box that chooses spreadsheet receipts (config ptype "mul").
constexpr int kSpreadsheetCheck = 19135;
// The edits enabled with the bill-number box.
constexpr int kBillEdits[] = {4001, 1008, 1009, 19132};

// The settings besides the running number, in the order of PrintValues: their
// config rows and how a refusal names them.
struct PrintSetting {
    const char* name;
    const char* label;
};
constexpr PrintSetting kPrintSettings[] = {{"PNUM", "票据代码"},  {"PBBILL", "打印票据编号"},
                                           {"PBFRM", "打印表格"}, {"PDC", "步长"},
                                           {"PBC", "流水号位数"}, {"ptype", "使用电子表格票据"}};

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
    for (const PrintSetting& setting : kPrintSettings)
        m_read.push_back(values[CString(setting.name).MakeUpper()]);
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
    const std::vector<CString> values{code, CStringHelper::BOOLToString(numbered), form, step, digits, receipts};
    if (const Notice refused = SaveSettings(values, number)) {
        ShowNotice(this, refused);
        return;
    }
    EndDialog(IDOK);
}

// Printing moves the running number on: the form writes it only when the
// operator changed it, and only over the number it showed.
Notice CPrintSetDlg::SaveSettings(const std::vector<CString>& values, const CString& number)
{
    const auto numberMoved = [&]() -> Notice {
        if (number == m_readNumber)
            return {};
        const CString stored = CAdoUtil::ExecuteString("select va from config where name = 'PRINTNUM'");
        if (stored == m_readNumber)
            return {};
        // Told to the operator: a second OK sets the typed number over this one.
        m_readNumber = stored;
        return {"保存失败！\n打开本窗口后又打印了单据，单据起始号码现为" + stored + "，本次保存没有生效。",
                NoticeIcon::Warning, "提示"};
    };
    std::vector<ConfigSetting> settings{{"PRINTNUM", m_readNumber, number, "打印设置“单据起始号码”"}};
    for (size_t index = 0; index < values.size(); ++index) {
        settings.push_back({kPrintSettings[index].name, m_read.at(index), values[index],
                            CString("打印设置“") + kPrintSettings[index].label + "”"});
    }
    return WriteRegisterRows(numberMoved, [&] { return ChangedSettings(settings); }, {"保存失败！", "保存"});
}
