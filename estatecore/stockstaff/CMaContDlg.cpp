#include "estatecore/stockstaff/CMaContDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/CMaterialDlg.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int {
    IDC_NAME = 3006,
    IDC_AMOUNT = 3021,
    IDC_PRICE = 3010,
    IDC_MONEY = 3037,
    IDC_PROVIDER = 3036,
    IDC_REMARK = 3015,
    IDC_SELECT = 3041
};

const int kEdits[] = {IDC_NAME, IDC_AMOUNT, IDC_PRICE, IDC_MONEY, IDC_PROVIDER, IDC_REMARK};

}  // namespace

CString CMaContDlg::m_strCodeName;

BEGIN_MESSAGE_MAP(CMaContDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_SELECT, OnSelectGoods)
    ON_EN_KILLFOCUS(IDC_AMOUNT, OnKillfocusAmount)
    ON_EN_KILLFOCUS(IDC_PRICE, OnKillfocusUnitPrice)
END_MESSAGE_MAP()

void CMaContDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    for (int index = 0; index < 6; ++index)
        DDX_Control(dx, kEdits[index], m_edits[index]);
}

BOOL CMaContDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    m_strCodeName = CMaterialDlg::strContCol7;
    if (CMaterialDlg::m_bModifyContMode == 1) {
        const CString* values[] = {&CMaterialDlg::strContCol1, &CMaterialDlg::strContCol2, &CMaterialDlg::strContCol3,
                                   &CMaterialDlg::strContCol4, &CMaterialDlg::strContCol5, &CMaterialDlg::strContCol6};
        for (int index = 0; index < 6; ++index)
            SetDlgItemText(kEdits[index], *values[index]);
        SetDlgItemText(IDOK, "保存");
    }
    return TRUE;
}

void CMaContDlg::OnSelectGoods()
{
    COperationDlg picker(this);
    picker.DoModal();
    SetDlgItemText(IDC_NAME, COperationDlg::m_strName);
    SetDlgItemText(IDC_PRICE, COperationDlg::m_strUnitPrice);
    m_strCodeName = COperationDlg::m_strCodeName;
}

void CMaContDlg::Computing()
{
    CString price;
    CString amount;
    GetDlgItemText(IDC_PRICE, price);
    GetDlgItemText(IDC_AMOUNT, amount);
    SetDlgItemText(IDC_MONEY,
                   CStringHelper::FormateFloat(CStringHelper::atold(price) * CStringHelper::atold(amount), -2));
}

void CMaContDlg::OnKillfocusAmount()
{
    Computing();
}

void CMaContDlg::OnKillfocusUnitPrice()
{
    if (COperationDlg::CheckUnitPrice(this, IDC_PRICE))
        Computing();
}

BOOL CMaContDlg::Refuse(const CString& text, const CString& caption)
{
    ShowNotice(this, {text, caption == "提示" ? NoticeIcon::Warning : NoticeIcon::None, caption});
    return FALSE;
}

void CMaContDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    CString values[6];
    for (int index = 0; index < 6; ++index)
        GetDlgItemText(kEdits[index], values[index]);
    const CString& amount = values[1];
    if (values[0].IsEmpty()) {
        Refuse("对不起，名称不能为空，请输入你要添加物品名称。");
        return;
    }
    if (values[4].IsEmpty()) {
        Refuse("对不起，供应商不能为空。");
        return;
    }
    // Only a positive whole amount moves the same stock that the line shows.
    if (!IsPositiveWholeAmount(amount)) {
        Refuse("对不起，数量请输入正整数。");
        return;
    }
    const bool changing = CMaterialDlg::m_bModifyContMode == 1;
    const CString& depot = CMaterialDlg::strItemCol2;
    Notice refusal;
    {
        CTransactionGuard guard;
        CString sql;
        CAdoRows found;
        if (!changing || m_strCodeName != CMaterialDlg::strContCol7) {
            sql.Format("SELECT * FROM ENTERCONTENT WHERE CODENAME = '%s' AND PID = '%s'", DoubleQuotes(m_strCodeName),
                       DoubleQuotes(CMaterialDlg::strItemID));
            CAdoUtil::ReadRows(sql, found);
        }
        if (!found.empty()) {
            refusal = {"对不起，该物品已经入库，请核对。", NoticeIcon::Warning, "提示"};
        } else if (changing && SubtractStock(CMaterialDlg::strContCol7, depot,
                                             LeadingNumber(CMaterialDlg::strContCol2)) == kRefused) {
            refusal = {"你的库存数量小于你要提取的数量，请核对！", NoticeIcon::None, "警告"};
        } else if (changing && !RemoveLine("ENTERCONTENT", CMaterialDlg::strContID)) {
            refusal = {kLineChangedMeanwhile, NoticeIcon::Warning, "提示"};
        } else {
            AddStock(m_strCodeName, depot, LeadingNumber(amount));
            sql.Format("INSERT INTO ENTERCONTENT (ID, PID, CODENAME, NAME, AMOUNT, UNITPRICE, MONEY, PROVIDER, REMARK) "
                       "VALUES ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')",
                       CMyHelper::CreateGUID(), DoubleQuotes(CMaterialDlg::strItemID), DoubleQuotes(m_strCodeName),
                       DoubleQuotes(values[0]), DoubleQuotes(amount), DoubleQuotes(values[2]), DoubleQuotes(values[3]),
                       DoubleQuotes(values[4]), DoubleQuotes(values[5]));
            CAdoUtil::ExecuteNonQuerySql(sql);
            if (!guard.Commit())
                refusal = WriteFailed("保存失败！", guard.GetLastError());
        }
    }
    if (!refusal.text.IsEmpty()) {
        ShowNotice(this, refusal);
        return;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}
