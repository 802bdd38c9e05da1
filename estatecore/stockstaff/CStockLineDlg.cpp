/*
 * Runs the form that adds or changes one line of a stock document, with its controls and saved
 * columns taken from the layout. The goods code has no edit control: it lives in the string behind
 * m_layout.codeName, which OnInitDialog presets, OnSelectGoods replaces and OnOK saves. Leaving
 * the amount or price field refreshes the money. OnOK gathers the columns for SaveStockLine and
 * keeps the form open if that refuses.
 */
#include "estatecore/stockstaff/CStockLineDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "estatecore/stockstaff/StockDocumentWrites.h"

#include <cstring>

namespace {

enum : int { IDC_NAME = 3006, IDC_AMOUNT = 3021, IDC_PRICE = 3010, IDC_MONEY = 3037, IDC_SELECT = 3041 };

}  // namespace

BEGIN_MESSAGE_MAP(CStockLineDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_SELECT, OnSelectGoods)
    ON_EN_KILLFOCUS(IDC_AMOUNT, OnKillfocusAmount)
    ON_EN_KILLFOCUS(IDC_PRICE, OnKillfocusUnitPrice)
END_MESSAGE_MAP()

CStockLineDlg::CStockLineDlg(UINT templateId, StockLineLayout layout, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_layout(std::move(layout))
{
    // The goods picker field is skipped here and in DoDataExchange alike; if the two tests
    // differed, the index into m_edits would no longer fit the fields.
    for (const auto& field : m_layout.fields) {
        if (field.id != StockLineField::kGoodsPicker)
            m_edits.push_back(std::make_unique<CEdit>());
    }
}

void CStockLineDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    size_t edit = 0;
    for (const auto& field : m_layout.fields) {
        if (field.id != StockLineField::kGoodsPicker)
            DDX_Control(dx, field.id, *m_edits[edit++]);
    }
}

const StockLineField& CStockLineDlg::Field(const char* column) const
{
    // An unknown column yields the first field, so the fields must not be empty.
    for (const auto& field : m_layout.fields) {
        if (std::strcmp(field.column, column) == 0)
            return field;
    }
    return m_layout.fields.front();
}

const CString& CStockLineDlg::Listed(const char* column) const
{
    return *Field(column).listed;
}

BOOL CStockLineDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    *m_layout.codeName = Listed("CODENAME");
    if (*m_layout.modifyMode == 1) {
        for (const auto& field : m_layout.fields) {
            if (field.id != StockLineField::kGoodsPicker)
                SetDlgItemText(field.id, *field.listed);
        }
        SetDlgItemText(IDOK, "保存");
    }
    return TRUE;
}

void CStockLineDlg::OnSelectGoods()
{
    // The choice comes back in static strings of COperationDlg, so they are read after DoModal
    // returns. Name and price go to the form, the code only to the shared string.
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
    // The money is left as it was when the price does not pass the check.
    if (COperationDlg::CheckUnitPrice(this, IDC_PRICE))
        Computing();
}

void CStockLineDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    StockLine line;
    // Columns are taken in the order of lineColumns, with the new value and the listed one at the
    // same index of the two vectors.
    for (const char* column : m_layout.writes.lineColumns) {
        const StockLineField& field = Field(column);
        CString value;
        // This id has no text to read from the form, so the code comes from the shared string.
        if (field.id == StockLineField::kGoodsPicker)
            value = *m_layout.codeName;
        else
            GetDlgItemText(field.id, value);
        line.values.push_back(value);
        line.listed.push_back(*field.listed);
    }
    line.documentId = *m_layout.documentId;
    line.depot = *m_layout.depot;
    line.modify = *m_layout.modifyMode == 1;
    line.lineId = *m_layout.lineId;
    const Notice refusal = SaveStockLine(m_layout.writes, line);
    if (refusal) {
        ShowNotice(this, refusal);
        return;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}
