/*
 * Recounts a page's total from its check boxes: a tick reaches OnItemchangedList, which has
 * CountTotal add up the ticked rows, show the sum and pass it to the desk. m_counting closes that
 * path while the code itself ticks or removes rows, so many rows can be changed and counted once
 * at the end. A derived page names its columns through SetHeader and handles edited cells in
 * CorrectRow.
 */
#include "estatecore/collection/CListChargePage.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/ChargePages.h"
#include "estatecore/core/CPopedomMng.h"
#include "viewkit/CViewKitHelper.h"

namespace {

constexpr int kListId = 3155;
constexpr int kListMargin = 5;
constexpr int kBottomStrip = 30;

}  // namespace

BEGIN_MESSAGE_MAP(CListChargePage, CChargePage)
    ON_NOTIFY(LVN_ITEMCHANGED, kListId, OnItemchangedList)
    ON_NOTIFY(LVN_ENDLABELEDIT, kListId, OnEndlabeleditList)
    ON_WM_SIZE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CListChargePage::CListChargePage(UINT templateId, CWnd* parent, int totalColumn, int totalStatic)
    : CChargePage(templateId, parent), m_digit(CPopedomMng::GetPopedomMng()->GetDigit()), m_totalColumn(totalColumn),
      m_totalStatic(totalStatic)
{
}

void CListChargePage::DoDataExchange(CDataExchange* dx)
{
    CChargePage::DoDataExchange(dx);
    DDX_Control(dx, kListId, m_list);
}

BOOL CListChargePage::OnInitDialog()
{
    CChargePage::OnInitDialog();
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    return TRUE;
}

void CListChargePage::SetHeader(const CString& titles, const std::vector<std::pair<int, int>>& widths,
                                const std::vector<int>& editable)
{
    int start = 0;
    // For "a,b" the first pass takes "a" and moves start to 2; the second finds no comma, takes
    // the rest and sets start to -1, which ends the loop.
    for (int column = 0; start >= 0; ++column) {
        const int comma = titles.Find(',', start);
        const CString title = comma < 0 ? titles.Mid(start) : titles.Mid(start, comma - start);
        int width = 80;
        for (const auto& [wide, pixels] : widths)
            width = wide == column ? pixels : width;
        m_list.InsertColumn(column, title, LVCFMT_LEFT, width);
        start = comma < 0 ? -1 : comma + 1;
    }
    // The lambda holds its own copy of editable, because the list calls it after SetHeader has
    // returned.
    m_list.SetColumnType([editable](int column) {
        for (int text : editable) {
            if (text == column)
                return static_cast<int>(CEditList::KIND_TEXT);
        }
        return static_cast<int>(CEditList::KIND_FIXED);
    });
}

void CListChargePage::OnItemchangedList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // The check box is kept in the state image bits. The XOR is nonzero only when those bits
    // differ, so selecting or focusing a row does not count again.
    if (m_counting && change->uChanged & LVIF_STATE && (change->uOldState ^ change->uNewState) & LVIS_STATEIMAGEMASK)
        CountTotal();
}

void CListChargePage::OnEndlabeleditList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    // Nothing is counted here: a CorrectRow that changes a row's total has to call CountTotal.
    if (info->item.iItem >= 0 && info->item.iItem < m_list.GetItemCount())
        CorrectRow(info->item.iItem, info->item.iSubItem);
}

void CListChargePage::OnSize(UINT type, int cx, int cy)
{
    CChargePage::OnSize(type, cx, cy);
    // A size message can arrive before DoDataExchange has attached the list.
    if (!m_list.GetSafeHwnd())
        return;
    // For a page of 400 by 300 the list becomes 390 by 265 and ends at 270, where the bottom strip
    // begins.
    m_list.MoveWindow(kListMargin, kListMargin, cx - 2 * kListMargin, cy - kListMargin - kBottomStrip);
    for (CWnd* control = GetWindow(GW_CHILD); control; control = control->GetWindow(GW_HWNDNEXT)) {
        if (control == &m_list)
            continue;
        CRect place;
        control->GetWindowRect(&place);
        ScreenToClient(&place);
        // Centres the control in the strip and keeps its left edge and width: with height 20 on a
        // page 300 high, its top is 270 + 5 = 275.
        control->MoveWindow(place.left, cy - kBottomStrip + (kBottomStrip - place.Height()) / 2, place.Width(),
                            place.Height());
    }
}

void CListChargePage::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    if (controlId == kListId)
        measure->itemHeight = 20;
    CChargePage::OnMeasureItem(controlId, measure);
}

void CListChargePage::RemoveRows()
{
    m_counting = false;
    m_list.DeleteAllItems();
    m_counting = true;
    // Only the value is reset; the static keeps the old figure until ShowTotal or CountTotal runs.
    m_total = 0;
}

void CListChargePage::Tick(int row, BOOL ticked)
{
    // SetCheck sends its change notice before it returns, so the flag must be off around the call.
    m_counting = false;
    m_list.SetCheck(row, ticked);
    m_counting = true;
}

void CListChargePage::CountTotal()
{
    m_total = 0;
    for (int row : TickedRows())
        m_total += static_cast<double>(CStringHelper::atold(m_list.GetItemText(row, m_totalColumn)));
    ShowTotal();
    TellDesk();
}

void CListChargePage::ShowTotal()
{
    SetDlgItemText(m_totalStatic, CStringHelper::FormateFloat(m_total, m_digit));
}

std::vector<int> CListChargePage::TickedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetCheck(row))
            rows.push_back(row);
    }
    return rows;
}

CString CListChargePage::Today()
{
    return ChargeToday();
}
