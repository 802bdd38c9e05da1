#include "estatecore/stockstaff/CStockLineDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "platform/rowgate/RowGate.h"

#include <cstring>

namespace {

enum : int { IDC_NAME = 3006, IDC_AMOUNT = 3021, IDC_PRICE = 3010, IDC_MONEY = 3037, IDC_SELECT = 3041 };

const char kNotInStock[] = "你的库存数量小于你要提取的数量，请核对！";

}  // namespace

BEGIN_MESSAGE_MAP(CStockLineDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_SELECT, OnSelectGoods)
    ON_EN_KILLFOCUS(IDC_AMOUNT, OnKillfocusAmount)
    ON_EN_KILLFOCUS(IDC_PRICE, OnKillfocusUnitPrice)
END_MESSAGE_MAP()

CStockLineDlg::CStockLineDlg(UINT templateId, StockLineLayout layout, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_layout(std::move(layout))
{
    for (const auto& field : m_layout.fields) {
        if (field.id != 0)
            m_edits.push_back(std::make_unique<CEdit>());
    }
}

void CStockLineDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    size_t edit = 0;
    for (const auto& field : m_layout.fields) {
        if (field.id != 0)
            DDX_Control(dx, field.id, *m_edits[edit++]);
    }
}

const StockLineField& CStockLineDlg::Field(const char* column) const
{
    for (const auto& field : m_layout.fields) {
        if (std::strcmp(field.column, column) == 0)
            return field;
    }
    return m_layout.fields.front();
}

BOOL CStockLineDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    *m_layout.codeName = *Field("CODENAME").listed;
    if (*m_layout.modifyMode == 1) {
        for (const auto& field : m_layout.fields) {
            if (field.id != 0)
                SetDlgItemText(field.id, *field.listed);
        }
        SetDlgItemText(IDOK, "保存");
    }
    return TRUE;
}

void CStockLineDlg::OnSelectGoods()
{
    COperationDlg picker(this);
    picker.DoModal();
    SetDlgItemText(IDC_NAME, COperationDlg::m_strName);
    SetDlgItemText(IDC_PRICE, COperationDlg::m_strUnitPrice);
    *m_layout.codeName = COperationDlg::m_strCodeName;
}

void CStockLineDlg::Computing()
{
    COperationDlg::ShowLineMoney(this, IDC_PRICE, IDC_AMOUNT, IDC_MONEY);
}

void CStockLineDlg::OnKillfocusAmount()
{
    Computing();
}

void CStockLineDlg::OnKillfocusUnitPrice()
{
    if (COperationDlg::CheckUnitPrice(this, IDC_PRICE))
        Computing();
}

CString CStockLineDlg::ValueOf(const char* column)
{
    if (std::strcmp(column, "PID") == 0)
        return *m_layout.documentId;
    const StockLineField& field = Field(column);
    if (field.id == 0)
        return *m_layout.codeName;
    CString text;
    GetDlgItemText(field.id, text);
    return text;
}

void CStockLineDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    for (const auto& [id, text] : m_layout.required) {
        CString value;
        GetDlgItemText(id, value);
        if (value.IsEmpty()) {
            ShowNotice(this, {text, NoticeIcon::Warning, "提示"});
            return;
        }
    }
    CString amount;
    GetDlgItemText(IDC_AMOUNT, amount);
    // Only a positive whole amount moves the same stock that the line shows.
    if (!StockLedger::IsPositiveWholeAmount(amount)) {
        ShowNotice(this, {"对不起，数量请输入正整数。", NoticeIcon::Warning, "提示"});
        return;
    }
    const Notice refusal = Save(amount);
    if (refusal) {
        ShowNotice(this, refusal);
        return;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}

// A change gives the old line's amount back first, so that it counts for the
// new one; a refusal leaves the guard without a commit: the old line and stock stay.
Notice CStockLineDlg::Save(const CString& amount)
{
    const bool changing = *m_layout.modifyMode == 1;
    const CString& code = *m_layout.codeName;
    const CString& listedCode = *Field("CODENAME").listed;
    CTransactionGuard guard;
    CString sql;
    CAdoRows found;
    if (!changing || code != listedCode) {
        CString where;
        for (const char* column : m_layout.sameGoods)
            where += CString(where.IsEmpty() ? "" : " AND ") + column + " = '" + DoubleQuotes(ValueOf(column)) + "'";
        sql.Format("SELECT * FROM %s WHERE %s", m_layout.table, where);
        CAdoUtil::ReadRows(sql, found);
    }
    if (!found.empty())
        return {m_layout.sameGoodsRefusal, NoticeIcon::Warning, "提示"};
    if (changing && StockLedger::UnbookLine(m_layout.stock, listedCode, *m_layout.depot,
                                            LeadingNumber(*Field("AMOUNT").listed)) == StockLedger::kRefused)
        return {kNotInStock, NoticeIcon::None, "警告"};
    if (changing && !StockLedger::RemoveLine(m_layout.table, *m_layout.lineId))
        return {StockLedger::kLineChangedMeanwhile, NoticeIcon::Warning, "提示"};
    if (StockLedger::BookLine(m_layout.stock, code, *m_layout.depot, LeadingNumber(amount)) == StockLedger::kRefused)
        return {kNotInStock, NoticeIcon::None, "警告"};
    CString columns;
    CString values;
    for (const auto& field : m_layout.fields) {
        columns += CString(", ") + field.column;
        values += ", '" + DoubleQuotes(ValueOf(field.column)) + "'";
    }
    sql.Format("INSERT INTO %s (ID, PID%s) VALUES ('%s', '%s'%s)", m_layout.table, columns, CMyHelper::CreateGUID(),
               DoubleQuotes(*m_layout.documentId), values);
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
