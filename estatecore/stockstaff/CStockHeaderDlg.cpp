#include "estatecore/stockstaff/CStockHeaderDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/StockEnumerations.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

void SelectByPrefix(CComboBox* combo, const CString& text)
{
    combo->SetCurSel(text.IsEmpty() ? 1 : combo->FindString(0, text));
}

}  // namespace

BEGIN_MESSAGE_MAP(CStockHeaderDlg, CBusinessDlg)
END_MESSAGE_MAP()

CStockHeaderDlg::CStockHeaderDlg(UINT templateId, StockHeaderLayout layout, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_layout(std::move(layout))
{
    for (const auto& field : m_layout.fields) {
        if (field.kind == StockHeaderField::Edit)
            m_edits.push_back(std::make_unique<CEdit>());
    }
}

void CStockHeaderDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    size_t edit = 0;
    for (const auto& field : m_layout.fields) {
        if (field.kind == StockHeaderField::Edit)
            DDX_Control(dx, field.id, *m_edits[edit++]);
    }
}

CTime* CStockHeaderDlg::SetTime(CString text)
{
    CString year;
    CString month;
    CStringHelper::DismemberCString(year, text, "-");
    CStringHelper::DismemberCString(month, text, "-");
    return new CTime(LeadingNumber(year), LeadingNumber(month), LeadingNumber(text), 0, 0, 0, -1);
}

BOOL CStockHeaderDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    const bool changing = *m_layout.modifyMode == 1;
    for (const auto& field : m_layout.fields) {
        if (field.kind == StockHeaderField::Date) {
            auto* date = static_cast<CDateTimeCtrl*>(GetDlgItem(field.id));
            const CTime lowest(1970, 1, 2, 0, 0, 0);
            const CTime highest(2038, 1, 18, 0, 0, 0);
            date->SetRange(&lowest, &highest);
            if (changing && !field.listed->IsEmpty()) {
                const std::unique_ptr<CTime> time(SetTime(*field.listed));
                date->SetTime(time.get());
            }
        } else if (field.kind == StockHeaderField::Enumeration) {
            auto* combo = static_cast<CComboBox*>(GetDlgItem(field.id));
            FillEnumeration(combo, field.enumeration);
            if (changing)
                SelectByPrefix(combo, *field.listed);
        } else if (changing) {
            SetDlgItemText(field.id, *field.listed);
        }
    }
    if (changing)
        SetDlgItemText(IDOK, "保存");
    return TRUE;
}

CString CStockHeaderDlg::ValueOf(const StockHeaderField& field)
{
    if (field.kind == StockHeaderField::Enumeration)
        return CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(field.id)));
    if (field.kind == StockHeaderField::Date) {
        CTime time;
        static_cast<CDateTimeCtrl*>(GetDlgItem(field.id))->GetTime(time);
        return CStringHelper::TimeToString(time, 0);
    }
    CString text;
    GetDlgItemText(field.id, text);
    return text;
}

BOOL CStockHeaderDlg::MoveStock(const CString& from, const CString& to)
{
    CString sql;
    sql.Format("SELECT CODENAME, AMOUNT FROM %s WHERE PID = '%s'", m_layout.lineTable,
               DoubleQuotes(*m_layout.documentId));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return FALSE;
    for (const auto& row : rows) {
        const int amount = LeadingNumber(row[1]);
        if (StockLedger::UnbookLine(m_layout.stock, row[0], from, amount) != StockLedger::kDone ||
            StockLedger::BookLine(m_layout.stock, row[0], to, amount) != StockLedger::kDone)
            return FALSE;
    }
    return TRUE;
}

CString CStockHeaderDlg::WriteStatement(const std::vector<CString>& values) const
{
    CString columns;
    CString sql;
    if (*m_layout.modifyMode == 1) {
        for (size_t index = 0; index < values.size(); ++index)
            columns +=
                CString(index ? ", " : "") + m_layout.fields[index].column + " = '" + DoubleQuotes(values[index]) + "'";
        sql.Format("UPDATE %s SET %s WHERE DOCNUMBER = '%s'", m_layout.table, columns,
                   DoubleQuotes(*m_layout.fields[0].listed));
        return sql;
    }
    CString quoted;
    for (size_t index = 0; index < values.size(); ++index) {
        columns += CString(", ") + m_layout.fields[index].column;
        quoted += ", '" + DoubleQuotes(values[index]) + "'";
    }
    sql.Format("INSERT INTO %s (ID, PID%s) VALUES ('%s', '0'%s)", m_layout.table, columns, CMyHelper::CreateGUID(),
               quoted);
    return sql;
}

void CStockHeaderDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    std::vector<CString> values;
    for (const auto& field : m_layout.fields)
        values.push_back(ValueOf(field));
    for (const auto& [id, text] : m_layout.required) {
        for (size_t index = 0; index < values.size(); ++index) {
            if (m_layout.fields[index].id == id && values[index].IsEmpty()) {
                ShowNotice(this, {text, NoticeIcon::Warning, "温馨提示"});
                return;
            }
        }
    }
    const CString& number = values[0];
    const CString& depot = values[1];
    const bool changing = *m_layout.modifyMode == 1;
    const CString& listedNumber = *m_layout.fields[0].listed;
    const CString& listedDepot = *m_layout.fields[1].listed;
    Notice refusal;
    {
        CTransactionGuard guard;
        CString sql;
        sql.Format("SELECT * FROM %s WHERE DOCNUMBER = '%s'", m_layout.table, DoubleQuotes(number));
        CAdoRows found;
        CAdoUtil::ReadRows(sql, found);
        if (!found.empty() && (!changing || number != listedNumber)) {
            refusal = {"对不起，该单据号已经存在，请重新输入新的单据号。", NoticeIcon::Warning, "提示"};
        } else if (changing && depot != listedDepot && !MoveStock(listedDepot, depot)) {
            refusal = {"你的库存数量小于你要提取的数量，请核对！", NoticeIcon::None, "警告"};
        } else {
            CAdoUtil::ExecuteNonQuerySql(WriteStatement(values));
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
