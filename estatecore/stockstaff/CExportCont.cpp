#include "estatecore/stockstaff/CExportCont.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/CExportMa.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int {
    IDC_NAME = 3006,
    IDC_AMOUNT = 3021,
    IDC_PRICE = 3010,
    IDC_MONEY = 3037,
    IDC_REMARK = 3015,
    IDC_SELECT = 3041
};

const int kEdits[] = {IDC_NAME, IDC_AMOUNT, IDC_PRICE, IDC_MONEY, IDC_REMARK};

}  // namespace

CString CExportCont::m_strCodeName;

BEGIN_MESSAGE_MAP(CExportCont, CBusinessDlg)
    ON_BN_CLICKED(IDC_SELECT, OnSelectGoods)
    ON_EN_KILLFOCUS(IDC_AMOUNT, OnKillfocusAmount)
    ON_EN_KILLFOCUS(IDC_PRICE, OnKillfocusUnitPrice)
END_MESSAGE_MAP()

void CExportCont::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    for (int index = 0; index < 5; ++index)
        DDX_Control(dx, kEdits[index], m_edits[index]);
}

BOOL CExportCont::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    m_strCodeName = CExportMa::m_strContCol6;
    if (CExportMa::m_bModifyContMode == 1) {
        const CString* values[] = {&CExportMa::m_strContCol1, &CExportMa::m_strContCol2, &CExportMa::m_strContCol3,
                                   &CExportMa::m_strContCol4, &CExportMa::m_strContCol5};
        for (int index = 0; index < 5; ++index)
            SetDlgItemText(kEdits[index], *values[index]);
        SetDlgItemText(IDOK, "保存");
    }
    return TRUE;
}

void CExportCont::OnSelectGoods()
{
    COperationDlg picker(this);
    picker.DoModal();
    SetDlgItemText(IDC_NAME, COperationDlg::m_strName);
    SetDlgItemText(IDC_PRICE, COperationDlg::m_strUnitPrice);
    m_strCodeName = COperationDlg::m_strCodeName;
}

void CExportCont::Computing()
{
    CString price;
    CString amount;
    GetDlgItemText(IDC_PRICE, price);
    GetDlgItemText(IDC_AMOUNT, amount);
    SetDlgItemText(IDC_MONEY,
                   CStringHelper::FormateFloat(CStringHelper::atold(price) * CStringHelper::atold(amount), -2));
}

void CExportCont::OnKillfocusAmount()
{
    Computing();
}

void CExportCont::OnKillfocusUnitPrice()
{
    if (COperationDlg::CheckUnitPrice(this, IDC_PRICE))
        Computing();
}

void CExportCont::OnOK()
{
    if (!IsEditLegit(this))
        return;
    CString values[5];
    for (int index = 0; index < 5; ++index)
        GetDlgItemText(kEdits[index], values[index]);
    const CString& amount = values[1];
    const char* missing = values[0].IsEmpty() ? "对不起，名称不能为空，请输入出库物品名称。"
                          : amount.IsEmpty()  ? "对不起，数量不能为空。"
                          // Only a positive whole amount takes out the same stock that the line shows.
                          : !IsPositiveWholeAmount(amount) ? "对不起，数量请输入正整数。"
                                                           : nullptr;
    if (missing) {
        ShowNotice(this, {missing, NoticeIcon::Warning, "提示"});
        return;
    }
    const bool changing = CExportMa::m_bModifyContMode == 1;
    const CString& depot = CExportMa::m_strItemCol2;
    Notice refusal;
    {
        CTransactionGuard guard;
        CString sql;
        CAdoRows found;
        if (!changing || m_strCodeName != CExportMa::m_strContCol6) {
            sql.Format("SELECT * FROM EXPORTCONTENT WHERE NAME = '%s' AND PID = '%s' AND UNITPRICE = '%s'",
                       DoubleQuotes(values[0]), DoubleQuotes(CExportMa::strItemID), DoubleQuotes(values[2]));
            CAdoUtil::ReadRows(sql, found);
        }
        if (!found.empty()) {
            refusal = {"对不起，该物品已经登记出库，请核对。", NoticeIcon::Warning, "提示"};
        } else if (changing && !RemoveLine("EXPORTCONTENT", CExportMa::m_strContID)) {
            refusal = {kLineChangedMeanwhile, NoticeIcon::Warning, "提示"};
        } else {
            // The old line's amount goes back first, so that it counts for the new one.
            if (changing)
                AddStock(CExportMa::m_strContCol6, depot, LeadingNumber(CExportMa::m_strContCol2));
            if (SubtractStock(m_strCodeName, depot, LeadingNumber(amount)) == kRefused) {
                // Leaving the guard without a commit keeps the old line and stock.
                refusal = {"你的库存数量小于你要提取的数量，请核对！", NoticeIcon::None, "警告"};
            } else {
                sql.Format("INSERT INTO EXPORTCONTENT (ID, PID, NAME, AMOUNT, UNITPRICE, MONEY, REMARK, CODENAME) "
                           "VALUES ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')",
                           CMyHelper::CreateGUID(), DoubleQuotes(CExportMa::strItemID), DoubleQuotes(values[0]),
                           DoubleQuotes(amount), DoubleQuotes(values[2]), DoubleQuotes(values[3]),
                           DoubleQuotes(values[4]), DoubleQuotes(m_strCodeName));
                CAdoUtil::ExecuteNonQuerySql(sql);
                if (!guard.Commit())
                    refusal = WriteFailed("保存失败！", guard.GetLastError());
            }
        }
    }
    if (!refusal.text.IsEmpty()) {
        ShowNotice(this, refusal);
        return;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}
