#include "estatecore/stockstaff/CMaItemDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/CMaContDlg.h"
#include "estatecore/stockstaff/CMaterialDlg.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int { IDC_NUMBER = 3026, IDC_BUYER = 3027, IDC_KEEPER = 3028, IDC_DEPOT = 3030, IDC_DATE = 3033 };

// Moves the stock booked by the document's lines from one depot to the other,
// inside the caller's transaction; FALSE when the old depot no longer holds it.
BOOL MoveBookedStock(const CString& id, const CString& from, const CString& to)
{
    CString sql;
    sql.Format("SELECT CODENAME, AMOUNT FROM ENTERCONTENT WHERE PID = '%s'", DoubleQuotes(id));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return FALSE;
    for (const auto& row : rows) {
        const int amount = LeadingNumber(row[1]);
        if (CMaContDlg::SubtractStock(row[0], from, amount) != StockLedger::kDone ||
            !CMaContDlg::AddStock(row[0], to, amount))
            return FALSE;
    }
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMaItemDlg, CBusinessDlg)
END_MESSAGE_MAP()

void CMaItemDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_NUMBER, m_number);
    DDX_Control(dx, IDC_BUYER, m_buyer);
    DDX_Control(dx, IDC_KEEPER, m_keeper);
}

CTime* CMaItemDlg::SetTime(CString text)
{
    CString year;
    CString month;
    CStringHelper::DismemberCString(year, text, "-");
    CStringHelper::DismemberCString(month, text, "-");
    return new CTime(LeadingNumber(year), LeadingNumber(month), LeadingNumber(text), 0, 0, 0, -1);
}

BOOL CMaItemDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    auto* date = static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE));
    const CTime lowest(1970, 1, 2, 0, 0, 0);
    const CTime highest(2038, 1, 18, 0, 0, 0);
    date->SetRange(&lowest, &highest);
    auto* depot = static_cast<CComboBox*>(GetDlgItem(IDC_DEPOT));
    CAdoRows rows;
    CAdoUtil::ReadRows(
        "SELECT NAME FROM ENUMERATEVALUE WHERE PID IN (SELECT ID FROM ENUMERATEMAIN WHERE NAME = '仓库')", rows);
    CString names;
    for (const auto& row : rows)
        names += row[0] + ",";
    CViewKitHelper::FillComboBox(depot, names, ",");
    if (CMaterialDlg::m_bModifyMode == 1) {
        SetDlgItemText(IDC_NUMBER, CMaterialDlg::strItemCol1);
        SetDlgItemText(IDC_BUYER, CMaterialDlg::strItemCol3);
        SetDlgItemText(IDC_KEEPER, CMaterialDlg::strItemCol4);
        if (!CMaterialDlg::strItemCol5.IsEmpty()) {
            CTime* time = SetTime(CMaterialDlg::strItemCol5);
            date->SetTime(time);
            delete time;
        }
        depot->SetCurSel(CMaterialDlg::strItemCol2.IsEmpty() ? 1 : depot->FindString(0, CMaterialDlg::strItemCol2));
        SetDlgItemText(IDOK, "保存");
    }
    return TRUE;
}

void CMaItemDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    CString number;
    CString buyer;
    CString keeper;
    GetDlgItemText(IDC_NUMBER, number);
    GetDlgItemText(IDC_BUYER, buyer);
    GetDlgItemText(IDC_KEEPER, keeper);
    CTime time;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE))->GetTime(time);
    const CString date = CStringHelper::TimeToString(time, 0);
    const CString depot = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_DEPOT)));
    const std::pair<bool, const char*> required[] = {
        {number.IsEmpty(), "对不起，单据号不能为空，请输入你要添加的单据号。"},
        {buyer.IsEmpty(), "对不起，采购员不能为空。"},
        {keeper.IsEmpty(), "对不起，仓管员不能为空。"},
        {depot.IsEmpty(), "对不起，请选择存储的仓库。"}};
    for (const auto& [missing, text] : required) {
        if (missing) {
            ShowNotice(this, {text, NoticeIcon::Warning, "温馨提示"});
            return;
        }
    }
    const bool changing = CMaterialDlg::m_bModifyMode == 1;
    Notice refusal;
    {
        CTransactionGuard guard;
        CString sql;
        sql.Format("SELECT * FROM ENTERMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(number));
        CAdoRows found;
        CAdoUtil::ReadRows(sql, found);
        if (!found.empty() && (!changing || number != CMaterialDlg::strItemCol1)) {
            refusal = {"对不起，该单据号已经存在，请重新输入新的单据号。", NoticeIcon::Warning, "提示"};
        } else if (changing && depot != CMaterialDlg::strItemCol2 &&
                   !MoveBookedStock(CMaterialDlg::strItemID, CMaterialDlg::strItemCol2, depot)) {
            refusal = {"你的库存数量小于你要提取的数量，请核对！", NoticeIcon::None, "警告"};
        } else {
            if (changing)
                sql.Format("UPDATE ENTERMATERIAL SET DOCNUMBER = '%s', DEPOT = '%s', BUYER = '%s', DEPOTRULER = "
                           "'%s', ENTERDATE = '%s' WHERE DOCNUMBER = '%s'",
                           DoubleQuotes(number), DoubleQuotes(depot), DoubleQuotes(buyer), DoubleQuotes(keeper),
                           DoubleQuotes(date), DoubleQuotes(CMaterialDlg::strItemCol1));
            else
                sql.Format("INSERT INTO ENTERMATERIAL (ID, PID, DOCNUMBER, DEPOT, BUYER, DEPOTRULER, ENTERDATE) "
                           "VALUES ('%s', '0', '%s', '%s', '%s', '%s', '%s')",
                           CMyHelper::CreateGUID(), DoubleQuotes(number), DoubleQuotes(depot), DoubleQuotes(buyer),
                           DoubleQuotes(keeper), DoubleQuotes(date));
            CAdoUtil::ExecuteNonQuerySql(sql);
            if (!guard.Commit())
                refusal = WriteFailed("保存失败！", guard.GetLastError());
        }
    }
    if (!refusal.text.IsEmpty()) {
        ShowNotice(this, refusal);
        return;
    }
    if (!changing)
        ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}
