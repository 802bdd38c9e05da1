/*
 * Lists the months a room still owes, prices each with discount and late fee, and hands the ticked
 * ones to the desk's collection. SetRoomID loads the fee sources and fills the owed months;
 * clicks, edits and the buttons then change rows, and UpdateTotal sums the ticked ones and tells
 * the desk. Code that writes cells sets m_writing so that the list's change notifications do not
 * recount the total halfway. KeyColumn and Col let the same code serve a list with an extra key
 * column, where a row's key names its source.
 */
#include "estatecore/collection/CPropertyFeeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"
#include "estatecore/collection/ChargePages.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/WinMessages.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_TOTAL = 3152,
    IDC_ADD = 3001,
    IDC_DELETE = 3139,
    IDC_DELETE_ALL = 3141,
    IDC_CHECK_ALL = 3140,
    IDC_UNCHECK_ALL = 3142,
};

// Property-page columns; a car-space page moves them right by one.
enum : int { COL_YEAR = 1, COL_MONTH = 2, COL_PRICE = 3, COL_DISCOUNT = 4, COL_FEE = 5, COL_LATE = 6, COL_TOTAL = 7 };

int Int(const CString& text)
{
    return LeadingNumber(text);
}

CString Year(int year)
{
    return CStringHelper::FormateInt(year, 4);
}

CString TwoDigits(int month)
{
    return CStringHelper::FormateInt(month, 2);
}

// A zero stands for a part that is absent; callers test year for 0 to spot a missing date.
struct YearMonth {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Cuts the text at the dashes, so 2024-03-15 gives 2024, 3 and 15. The date is taken by value
// because the cutting consumes it.
YearMonth SplitDate(CString date)
{
    CString year;
    CString month;
    CStringHelper::DismemberCString(year, date, "-");
    CStringHelper::DismemberCString(month, date, "-");
    return {Int(year), Int(month), Int(date)};
}

}  // namespace

BEGIN_MESSAGE_MAP(CPropertyFeeDlg, CChargePage)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_LIST, OnEndEdit)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_DELETE_ALL, OnDeleteAllButton)
    ON_BN_CLICKED(IDC_CHECK_ALL, OnCheckAllButton)
    ON_BN_CLICKED(IDC_UNCHECK_ALL, OnUncheckAllButton)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CPropertyFeeDlg::CPropertyFeeDlg(UINT templateId, CWnd* parent) : CChargePage(templateId, parent)
{
    m_digit = CPopedomMng::GetPopedomMng()->GetDigit();
}

void CPropertyFeeDlg::DoDataExchange(CDataExchange* dx)
{
    CChargePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CPropertyFeeDlg::OnInitDialog()
{
    CChargePage::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CString titles = Titles();
    // Each pass takes one title off the front until none is left. Column 0 is narrow as it only
    // holds the check box.
    for (int column = 0; !titles.IsEmpty(); ++column) {
        CString title;
        CStringHelper::DismemberCString(title, titles, ",");
        m_list.InsertColumn(column, title, LVCFMT_LEFT, column == 0 ? 30 : 80);
    }
    // Year, month and key are chosen from a list, discount and late fee are typed, and price, fee
    // and total are fixed because RecalcRow works them out.
    m_list.SetColumnType([this](int column) {
        if (column == KeyColumn() || column == Col(COL_YEAR) || column == Col(COL_MONTH))
            return static_cast<int>(CEditList::KIND_CHOICE);
        if (column == Col(COL_DISCOUNT) || column == Col(COL_LATE))
            return static_cast<int>(CEditList::KIND_TEXT);
        return static_cast<int>(CEditList::KIND_FIXED);
    });
    GetDlgItem(IDC_DELETE_ALL)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_ADD)->EnableWindow(m_canAdd);
    SetDlgItemText(IDC_TOTAL, CStringHelper::FormateFloat(0, m_digit));
    return TRUE;
}

void CPropertyFeeDlg::OnShowWindow(BOOL, UINT)
{
    SetDlgItemText(IDC_ADD, "添加");
    SetDlgItemText(IDC_DELETE, "删除");
    SetDlgItemText(IDC_DELETE_ALL, "全部删除");
    SetDlgItemText(IDC_CHECK_ALL, "全选");
    SetDlgItemText(IDC_UNCHECK_ALL, "全消");
}

CString CPropertyFeeDlg::Today() const
{
    return ChargeToday();
}

// Has to be called before SetRoomID: LoadSources offers no fee source while either area is 0.
void CPropertyFeeDlg::SetArea(double buildArea, double innerArea)
{
    m_buildArea = buildArea;
    m_innerArea = innerArea;
}

// Clears the rows and the total but keeps m_sources, so months can still be added for the same
// room afterwards.
void CPropertyFeeDlg::DeleteAll()
{
    m_current = -1;
    m_list.DeleteAllItems();
    m_total = 0;
    SetDlgItemText(IDC_TOTAL, "0.00");
    TellDesk();
    GetDlgItem(IDC_DELETE_ALL)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

// Switches the page to another room. The old rows and sources go first; an empty room number stops
// there, leaving an empty page with adding disabled.
void CPropertyFeeDlg::SetRoomID(const CString& room)
{
    DeleteAll();
    m_room = room;
    m_sources.clear();
    m_canAdd = FALSE;
    if (!m_room.IsEmpty()) {
        LoadSources();
        // Held over the whole fill, so CheckAll skips its own count and the total is worked out
        // once at the end.
        m_writing = true;
        for (const FeeSource& source : m_sources)
            FillOwedMonths(source);
        if (CPopedomMng::GetPopedomMng()->GetChargeState() == "TRUE")
            CheckAll(TRUE);
        m_writing = false;
        UpdateTotal();
    }
    GetDlgItem(IDC_ADD)->EnableWindow(m_canAdd);
    UpdateButtons();
}

// Finds who holds the room, when the charge begins and which property item applies. m_ownerId is
// set here before the owed months are worked out, since PaidMonths looks them up by it.
void CPropertyFeeDlg::LoadSources()
{
    CString sql;
    sql.Format("(SELECT O.BELONGDATE, O.ID FROM OWNERINFO O, ROOM R\t\t\tWHERE O.ID = R.OWNERID AND R.NUM='%s') UNION "
               "ALL\t\t\t(SELECT C.BPACTDATE, C.ID FROM COMPANYINFO C, ROOM R\t\t\tWHERE C.ID = R.OWNERID AND R.NUM = "
               "'%s')",
               DoubleQuotes(m_room), DoubleQuotes(m_room));
    CAdoRows holder;
    CAdoUtil::ReadRows(sql, holder);
    FeeSource source;
    if (holder.empty()) {
        m_ownerId = "";
        // A room without a holder starts today, so at most the current month comes up as owed.
        source.startDate = Today();
    } else {
        m_ownerId = holder[0][1];
        sql.Format("SELECT BDATE FROM USERCHARGE WHERE ROOMID = '%s' AND STYLE = '物业费'", DoubleQuotes(m_room));
        source.startDate = CAdoUtil::ExecuteString(sql);
    }
    sql.Format("SELECT c.UNITPRICE, c.name, c.countstyle, c.latefee, c.cdays, c.bday, c.eday, c.wdays\t\t, c.dis FROM "
               "CHARGEITEM as c, usercharge as u WHERE c.CHARGETYPE = '物业费'\t\tand c.stop = 0 and c.name = "
               "u.chargetype and u.roomid = '%s'",
               DoubleQuotes(m_room));
    CAdoRows items;
    CAdoUtil::ReadRows(sql, items);
    // Without an item or a unit price m_sources stays empty, and the page shows no months and
    // allows no adding. Of several items the first is used.
    if (items.empty() || items[0][0].IsEmpty())
        return;
    const auto& item = items[0];
    source.unitPrice = item[0];
    source.name = item[1];
    source.basis = item[2];
    source.lateFee = item[3];
    source.itemDiscount = Int(item[8]);
    // The start date's day goes in along with the item's settings; the result is kept per source
    // and used for each month's due date.
    source.lateFeeDay = MonthlyLateFeeDay(item[4], item[5], item[6], item[7], SplitDate(source.startDate).day);
    // A source needs a positive price and both areas, whichever of the two the fee is based on.
    m_canAdd = CStringHelper::atold(source.unitPrice) > 0 && m_buildArea != 0 && m_innerArea != 0;
    if (m_canAdd)
        m_sources.push_back(source);
}

// FillRow asks with the default discount of 100, RecalcRow with the figure standing in the row.
double CPropertyFeeDlg::Fee(const FeeSource& source, double discount) const
{
    return PropertyMonthFee(source.unitPrice, source.itemDiscount, discount, source.basis, m_buildArea, m_innerArea);
}

std::set<int> CPropertyFeeDlg::PaidMonths(const FeeSource&, int year) const
{
    return PaidPropertyMonths(m_room, m_ownerId, year);
}

PageRows<CollectedMonth>& CPropertyFeeDlg::MonthsIn(DeskCollection& collection) const
{
    return collection.propertyMonths;
}

// Gives the year's months, in ascending order, that are not yet paid. In the start year counting
// begins at the start month: with a start in March and March and April paid, the result is 5 to
// 12. Other years begin at January, and a missing start month counts as January too.
std::vector<int> CPropertyFeeDlg::UnpaidMonths(const FeeSource& source, int year) const
{
    const YearMonth start = SplitDate(source.startDate);
    const int first = year == start.year ? std::max(start.month, 1) : 1;
    const std::set<int> paid = PaidMonths(source, year);
    std::vector<int> months;
    for (int month = first; month <= 12; ++month) {
        if (!paid.count(month))
            months.push_back(month);
    }
    return months;
}

void CPropertyFeeDlg::FillOwedMonths(const FeeSource& source)
{
    const CString today = Today();
    const YearMonth now = SplitDate(today);
    const YearMonth start = SplitDate(source.startDate);
    // A missing start date or a start in a later year means nothing is owed.
    if (start.year == 0 || start.year > now.year)
        return;
    std::vector<Month> owed;
    for (int year = start.year; year <= now.year; ++year) {
        // Months before the start month count neither as owed nor as paid.
        for (int month : UnpaidMonths(source, year)) {
            // The months ascend, so the first one after the current month ends the year's search.
            // A start in November 2023 seen in February 2024 lists 11 and 12 of 2023, then 1 and 2
            // of 2024.
            if (year == now.year && month > now.month)
                break;
            owed.push_back({year, month});
        }
    }
    int row = m_list.InsertItems(m_list.GetItemCount(), static_cast<int>(owed.size()));
    for (const Month& month : owed)
        FillRow(row++, source, month.year, month.month, FALSE, today);
}

void CPropertyFeeDlg::AppendRow(const FeeSource& source, int year, int month, BOOL checked, const CString& today)
{
    FillRow(m_list.InsertItem(m_list.GetItemCount(), ""), source, year, month, checked, today);
}

// Writes a complete row at the default discount: a fee of 200 with a late fee of 6 gives a total
// of 206. Callers set m_writing beforehand, because the cell writes and the check would otherwise
// reach OnItemchangedList.
void CPropertyFeeDlg::FillRow(int row, const FeeSource& source, int year, int month, BOOL checked, const CString& today)
{
    // SourceOf finds the source again through this key, so it has to match source.key exactly.
    if (KeyColumn() >= 0)
        m_list.SetItemText(row, KeyColumn(), source.key);
    m_list.SetItemText(row, Col(COL_YEAR), Year(year));
    m_list.SetItemText(row, Col(COL_MONTH), TwoDigits(month));
    m_list.SetItemText(row, Col(COL_PRICE), source.unitPrice);
    m_list.SetItemText(row, Col(COL_DISCOUNT), "100");
    const double fee = Fee(source, 100);
    const long days = OverdueDays(today, MonthDueDate(year, month, source.lateFeeDay));
    const double late = LateFee(days, source.lateFee, fee);
    m_list.SetItemText(row, Col(COL_FEE), CStringHelper::FormateFloat(fee, -1));
    m_list.SetItemText(row, Col(COL_LATE), CStringHelper::FormateFloat(late, -1));
    m_list.SetItemText(row, Col(COL_TOTAL), CStringHelper::FormateFloat(fee + late, m_digit));
    m_list.SetCheck(row, checked);
}

// The source a row belongs to: the single one without a key column, otherwise the one whose key
// the row shows. Null when none matches, which callers must test. The pointer leads into m_sources
// and ends with the next SetRoomID.
const CPropertyFeeDlg::FeeSource* CPropertyFeeDlg::SourceOf(int row) const
{
    if (m_sources.empty())
        return nullptr;
    if (KeyColumn() < 0)
        return &m_sources.front();
    const CString key = m_list.GetItemText(row, KeyColumn());
    for (const FeeSource& source : m_sources) {
        if (source.key == key)
            return &source;
    }
    return nullptr;
}

const CPropertyFeeDlg::FeeSource* CPropertyFeeDlg::CurrentSource() const
{
    return m_sources.empty() ? nullptr : &m_sources.back();
}

std::vector<CString> CPropertyFeeDlg::OfferedYears(const FeeSource& source) const
{
    const int thisYear = SplitDate(Today()).year;
    const YearMonth start = SplitDate(source.startDate);
    const int first = start.year ? start.year : thisYear;
    std::vector<CString> years;
    // Runs to three years past the later of the start year and this year, to allow payment ahead.
    // A start in 2022 seen in 2024 offers 2022 to 2027, less the years already paid in full.
    for (int year = first; year <= std::max(first, thisYear) + 3; ++year) {
        if (!UnpaidMonths(source, year).empty())
            years.push_back(Year(year));
    }
    return years;
}

// Tells whether another row already holds this month for the same key. The row itself is skipped;
// -1 skips none, for a month that has no row yet.
bool CPropertyFeeDlg::IsMonthListed(int row, const CString& key, int year, int month) const
{
    for (int other = 0; other < m_list.GetItemCount(); ++other) {
        if (other == row)
            continue;
        if ((KeyColumn() < 0 || m_list.GetItemText(other, KeyColumn()) == key) &&
            Int(m_list.GetItemText(other, Col(COL_YEAR))) == year &&
            Int(m_list.GetItemText(other, Col(COL_MONTH))) == month)
            return true;
    }
    return false;
}

// Finds the first month later than the given one that is neither paid nor listed in another row. A
// month of 0 lets the search begin with January. When nothing is free up to the last year, the
// month passed in comes back unchanged.
CPropertyFeeDlg::Month CPropertyFeeDlg::NextFreeMonth(int row, const FeeSource& source, Month after) const
{
    // The same limit as in OfferedYears, so the search does not reach a year the list would not
    // offer.
    const int lastYear = std::max(SplitDate(Today()).year, SplitDate(source.startDate).year) + 3;
    Month month = after;
    if (month.year == 0)
        month.year = SplitDate(Today()).year;
    while (month.year <= lastYear) {
        for (int unpaid : UnpaidMonths(source, month.year)) {
            if (unpaid > month.month && !IsMonthListed(row, source.key, month.year, unpaid))
                return {month.year, unpaid};
        }
        // Moving on with month 0 makes the whole next year eligible: after 2024-12 the search goes
        // on from January 2025.
        month = {month.year + 1, 0};
    }
    return after;
}

void CPropertyFeeDlg::WriteMonth(int row, Month month)
{
    m_list.SetItemText(row, Col(COL_YEAR), Year(month.year));
    m_list.SetItemText(row, Col(COL_MONTH), TwoDigits(month.month));
}

// Works out a row again after an edit and ticks it. The late fee is recomputed only if the month
// changed; otherwise the typed figure stays. It leaves m_writing false, so call it after your own
// guarded writes, not inside them.
void CPropertyFeeDlg::RecalcRow(int row, bool monthChanged)
{
    const FeeSource* source = SourceOf(row);
    if (!source)
        return;
    m_writing = true;
    m_list.SetItemText(row, Col(COL_PRICE), source->unitPrice);
    // Unusable text falls back to the neutral values, 100 for the discount and 0 for the late fee,
    // before anything is calculated from it.
    if (!CStringHelper::IsNumber(m_list.GetItemText(row, Col(COL_DISCOUNT))))
        m_list.SetItemText(row, Col(COL_DISCOUNT), "100");
    if (!CStringHelper::IsNumber(m_list.GetItemText(row, Col(COL_LATE))))
        m_list.SetItemText(row, Col(COL_LATE), "0");
    const double fee =
        Fee(*source, static_cast<double>(CStringHelper::atold(m_list.GetItemText(row, Col(COL_DISCOUNT)))));
    CString late = m_list.GetItemText(row, Col(COL_LATE));
    if (monthChanged) {
        const int year = Int(m_list.GetItemText(row, Col(COL_YEAR)));
        const int month = Int(m_list.GetItemText(row, Col(COL_MONTH)));
        // A row without a full year and month has no due date and counts as 0 days overdue.
        const long days = year && month ? OverdueDays(Today(), MonthDueDate(year, month, source->lateFeeDay)) : 0;
        late = CStringHelper::FormateFloat(LateFee(days, source->lateFee, fee), -1);
    }
    m_list.SetItemText(row, Col(COL_FEE), CStringHelper::FormateFloat(fee, -1));
    m_list.SetItemText(row, Col(COL_LATE), CStringHelper::FormateFloat(CStringHelper::atold(late), -1));
    m_list.SetItemText(row, Col(COL_TOTAL), CStringHelper::FormateFloat(fee + CStringHelper::atold(late), m_digit));
    m_list.SetCheck(row, TRUE);
    m_writing = false;
}

void CPropertyFeeDlg::UpdateTotal()
{
    long double total = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetCheck(row))
            total += CStringHelper::atold(m_list.GetItemText(row, Col(COL_TOTAL)));
    }
    const CString shown = CStringHelper::FormateFloat(total, m_digit);
    SetDlgItemText(IDC_TOTAL, shown);
    // Read back from the displayed text, so the desk gets the rounded figure the operator sees and
    // not the raw sum.
    m_total = static_cast<double>(CStringHelper::atold(shown));
    TellDesk();
}

void CPropertyFeeDlg::UpdateButtons()
{
    const BOOL rows = m_list.GetItemCount() > 0;
    for (int id : {IDC_DELETE, IDC_DELETE_ALL, IDC_CHECK_ALL, IDC_UNCHECK_ALL})
        GetDlgItem(id)->EnableWindow(rows);
}

void CPropertyFeeDlg::CheckAll(BOOL check)
{
    // The earlier state is restored instead of cleared, so a caller that is itself writing, such
    // as SetRoomID, stays guarded and does the counting later.
    const bool writing = m_writing;
    m_writing = true;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetCheck(row, check);
    m_writing = writing;
    if (!m_writing)
        UpdateTotal();
}

void CPropertyFeeDlg::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    m_current = click->iItem;
    m_clickedColumn = click->iSubItem;
    if (m_current < 0 || m_room.IsEmpty())
        return;
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    // Remembers the row's key, year and month as one text; OnEndEdit compares against it to tell a
    // changed month from a changed discount or late fee.
    m_clickedMonth = (KeyColumn() >= 0 ? m_list.GetItemText(m_current, KeyColumn()) : CString()) +
                     m_list.GetItemText(m_current, Col(COL_YEAR)) + m_list.GetItemText(m_current, Col(COL_MONTH));
    const FeeSource* source = SourceOf(m_current);
    // The choices depend on the clicked cell, so the previous ones are dropped first. Months are
    // those unpaid in the year the row shows now.
    m_list.m_strList.RemoveAll();
    if (m_clickedColumn == KeyColumn()) {
        for (const FeeSource& each : m_sources)
            m_list.m_strList.AddTail(each.key);
    } else if (source && m_clickedColumn == Col(COL_YEAR)) {
        for (const CString& year : OfferedYears(*source))
            m_list.m_strList.AddTail(year);
    } else if (source && m_clickedColumn == Col(COL_MONTH)) {
        for (int month : UnpaidMonths(*source, Int(m_list.GetItemText(m_current, Col(COL_YEAR)))))
            m_list.m_strList.AddTail(TwoDigits(month));
    }
}

// Brings an edited row back to a month that can be charged, then recalculates it and the total. A
// paid month or one before the start is replaced first, and after that a month another row already
// holds.
void CPropertyFeeDlg::OnEndEdit(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMLVDISPINFO*>(header)->item.iItem;
    const FeeSource* source = SourceOf(row);
    if (!source)
        return;
    const CString key = KeyColumn() >= 0 ? m_list.GetItemText(row, KeyColumn()) : CString();
    Month month{Int(m_list.GetItemText(row, Col(COL_YEAR))), Int(m_list.GetItemText(row, Col(COL_MONTH)))};
    m_writing = true;
    const std::vector<int> unpaid = UnpaidMonths(*source, month.year);
    // Changing the year can leave a month that does not exist there: with a start in May 2023,
    // moving a March row to 2023 turns it into May, or the next free month if May is listed.
    if (std::find(unpaid.begin(), unpaid.end(), month.month) == unpaid.end())
        WriteMonth(row, month = NextFreeMonth(row, *source, {month.year, 0}));
    if (IsMonthListed(row, key, month.year, month.month)) {
        // The notice runs its own message loop, so the guard is lifted while it is open and set
        // again for the write.
        m_writing = false;
        ShowNotice(this, {"已经对该月进行收费。", NoticeIcon::Information, "提示"});
        m_writing = true;
        WriteMonth(row, NextFreeMonth(row, *source, month));
    }
    m_writing = false;
    const CString now = key + m_list.GetItemText(row, Col(COL_YEAR)) + m_list.GetItemText(row, Col(COL_MONTH));
    RecalcRow(row, now != m_clickedMonth);
    // Becomes the new reference, so a second edit without another click is compared with the month
    // now shown.
    m_clickedMonth = now;
    UpdateTotal();
}

void CPropertyFeeDlg::OnItemchangedList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (m_writing)
        return;
    UpdateButtons();
    // A list view keeps the check box in the state image bits: 0x1000 unticked, 0x2000 ticked. The
    // exclusive or is non-zero there when the box changed, so mere selection or focus changes do
    // not recount.
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK))
        UpdateTotal();
}

// Adds the month after the last row of the current source, ticked: a list ending in 2024-05 gets
// 2024-06 if that is unpaid and not listed. Without such a row the search begins at January of
// this year.
void CPropertyFeeDlg::OnAddButton()
{
    const FeeSource* source = CurrentSource();
    if (!source)
        return;
    const int rows = m_list.GetItemCount();
    Month after{SplitDate(Today()).year, 0};
    for (int row = rows - 1; row >= 0; --row) {
        if (KeyColumn() < 0 || m_list.GetItemText(row, KeyColumn()) == source->key) {
            after = {Int(m_list.GetItemText(row, Col(COL_YEAR))), Int(m_list.GetItemText(row, Col(COL_MONTH)))};
            break;
        }
    }
    const Month month = NextFreeMonth(-1, *source, after);
    // If no free month follows the last row, NextFreeMonth returns that row's own month, which is
    // listed, and nothing is added.
    if (IsMonthListed(-1, source->key, month.year, month.month))
        return;
    m_writing = true;
    AppendRow(*source, month.year, month.month, TRUE, Today());
    m_writing = false;
    m_current = rows;
    // The new row was appended, so its index is the old row count. This runs once the guard is
    // down, as RecalcRow handles m_writing itself.
    RecalcRow(rows, true);
    UpdateTotal();
    UpdateButtons();
}

void CPropertyFeeDlg::OnDeleteButton()
{
    m_current = -1;
    m_writing = true;
    // Goes from the last row up, so a deletion does not shift the rows still to be looked at.
    // Selected rows go, whether ticked or not.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            m_list.DeleteItem(row);
    }
    m_writing = false;
    UpdateTotal();
    UpdateButtons();
    // Comes after UpdateButtons, which enables the button while rows remain; it then stays off
    // until a row is clicked or another change refreshes the buttons.
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CPropertyFeeDlg::OnDeleteAllButton()
{
    DeleteAll();
    // DeleteAll leaves the two check buttons alone; this turns them off for the empty list.
    UpdateButtons();
}

void CPropertyFeeDlg::OnCheckAllButton()
{
    CheckAll(TRUE);
}

void CPropertyFeeDlg::OnUncheckAllButton()
{
    CheckAll(FALSE);
}

CollectedMonth CPropertyFeeDlg::Collected(int row, const FeeSource& source) const
{
    // Passes the area the fee was based on: the inner area if the item says so, the building area
    // for any other basis.
    const CString amount = CStringHelper::FormateFloat(source.basis == "套内面积" ? m_innerArea : m_buildArea, -1);
    return {"0",
            source.name,
            m_list.GetItemText(row, Col(COL_YEAR)),
            TwoDigits(Int(m_list.GetItemText(row, Col(COL_MONTH)))),
            m_list.GetItemText(row, Col(COL_DISCOUNT)),
            m_list.GetItemText(row, Col(COL_TOTAL)),
            amount};
}

// Adds the ticked rows to the part of the collection that MonthsIn picks, along with the holder's
// id. A ticked row whose source cannot be found is left out.
void CPropertyFeeDlg::Gather(DeskCollection& collection) const
{
    PageRows<CollectedMonth>& months = MonthsIn(collection);
    months.ownerId = m_ownerId;
    months.check = m_total > 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const FeeSource* source = m_list.GetCheck(row) ? SourceOf(row) : nullptr;
        if (source)
            months.rows.push_back(Collected(row, *source));
    }
}
