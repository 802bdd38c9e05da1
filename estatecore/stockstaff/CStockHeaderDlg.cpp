/*
 * Runs the form that adds or changes the header of a stock document, guided wholly by the layout
 * passed in. The layout lists the controls and the columns to save, and points to values kept
 * outside the dialog: the mode, the document id and the listed texts. OnInitDialog copies the
 * listed texts into the controls when changing. OnOK reads the controls back through Field and
 * ValueOf, hands them to SaveStockHeader and closes only when no refusal comes back.
 */
#include "estatecore/stockstaff/CStockHeaderDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/StockDocumentWrites.h"
#include "estatecore/stockstaff/StockEnumerations.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <cstring>

namespace {

// An empty text picks index 1, the second entry. FindString starts after index 0 and wraps round,
// so entry 0 is tried last; without a match it gives -1, which clears the selection.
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
    // DoDataExchange walks the fields in this same order, so the nth edit field is bound to the
    // nth CEdit.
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
    // Each call cuts one part off the front of text: "2024-3-15" gives year "2024", month "3" and
    // leaves "15" as the day.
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
            // The bounds lie just inside the span of a 32-bit time_t, which ends on 2038-01-19
            // UTC.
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

const StockHeaderField& CStockHeaderDlg::Field(const char* column) const
{
    // A column without a field falls back to the first field, so the layout must hold at least
    // one.
    for (const auto& field : m_layout.fields) {
        if (std::strcmp(field.column, column) == 0)
            return field;
    }
    return m_layout.fields.front();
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

void CStockHeaderDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    StockHeader header;
    // values and listed grow in step, in the order of headerColumns, so equal indexes mean the
    // same column.
    for (const char* column : m_layout.writes.headerColumns) {
        header.values.push_back(ValueOf(Field(column)));
        header.listed.push_back(*Field(column).listed);
    }
    header.modify = *m_layout.modifyMode == 1;
    header.documentId = *m_layout.documentId;
    const Notice refusal = SaveStockHeader(m_layout.writes, header);
    if (refusal) {
        ShowNotice(this, refusal);
        return;
    }
    // Only an added document is confirmed by a message; a change just closes the form.
    if (!header.modify)
        ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}
