/*
 * Fills a charge page with a room's unpaid meter readings, pairs each with the reading before it,
 * and works out usage, fee, late fee and total in the list itself. A load runs from SetRoomID
 * through LoadReadings and FillRow to ComputeRow; a corrected cell goes through CorrectRow to the
 * same ComputeRow. m_readings runs parallel to the list by row number, so the two have to be
 * emptied and filled together. Gather copies the ticked rows into the desk's collection and writes
 * nothing to the database.
 */
#include "estatecore/collection/CWaterChargeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"
#include "estatecore/collection/DeskWrites.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/rowgate/RowGate.h"

#include <cmath>
#include <map>

namespace {

enum : int { IDC_TOTAL = 3160, IDC_ALL = 3140, IDC_NONE = 3147 };
// The values follow the titles given to SetHeader in OnInitDialog, where index 0 is the selection
// column, so a new column has to be added in both places.
enum : int {
    COL_TYPE = 1,
    COL_NAME,
    COL_LAST_TIME,
    COL_TIME,
    COL_LAST,
    COL_READING,
    COL_USAGE,
    COL_PRICE,
    COL_MUL,
    COL_FEE,
    COL_LATE,
    COL_TOTAL
};

}  // namespace

BEGIN_MESSAGE_MAP(CWaterChargeDlg, CListChargePage)
    ON_BN_CLICKED(IDC_ALL, OnAllButton)
    ON_BN_CLICKED(IDC_NONE, OnNoneButton)
END_MESSAGE_MAP()

CWaterChargeDlg::CWaterChargeDlg(CWnd* parent) : CListChargePage(3019, parent, COL_TOTAL, IDC_TOTAL) {}

BOOL CWaterChargeDlg::OnInitDialog()
{
    CListChargePage::OnInitDialog();
    SetHeader("选择,表类型,费用名称,上次读数时间,本次读数时间,上次读数,本次读数,用量,单价,倍率,费用,滞纳金,总费用",
              {{0, 50}, {COL_LAST_TIME, 100}, {COL_TIME, 100}}, {COL_READING, COL_LATE});
    EnableButtons();
    return TRUE;
}

void CWaterChargeDlg::SetRoomID(const CString& room)
{
    m_room = room;
    LoadReadings();
    ShowTotal();
    TellDesk();
}

void CWaterChargeDlg::DeleteAll()
{
    RemoveRows();
    m_readings.clear();
    SetDlgItemText(IDC_TOTAL, "0.0");
    TellDesk();
    EnableButtons();
}

void CWaterChargeDlg::LoadReadings()
{
    RemoveRows();
    m_readings.clear();
    CString sql;
    // The rows are read by position afterwards: 5 to 9 are the late fee terms, 10 the reading's
    // id, 11 the counting direction and 12 the multiplier. Stopped charge items drop out, and
    // distinct folds identical rows that the joins would repeat.
    sql.Format("select distinct w.TYPE, w.NAME, w.READTIME, w.READING, c.UNITPRICE, c.latefee, c.cdays, c.bday, "
               "c.eday, c.wdays, w.id, c.rorder, c.mul from WATANDELE w, WATERCHARGEITEM c, USERMETER u "
               "where w.ROOMID = '%s' and w.STATE = '未收' and c.CHARGENAME = w.NAME and c.TYPE = w.TYPE "
               "and c.stop = 0 and u.ROOMID = w.ROOMID and u.CHARGENAME = w.NAME order by w.TYPE, w.NAME, w.READTIME",
               DoubleQuotes(m_room));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    std::map<int, PreviousReadings> previous;
    const CString today = Today();
    int at = m_list.InsertItems(m_list.GetItemCount(), static_cast<int>(rows.size()));
    for (const auto& row : rows) {
        // The previous readings are queried once per direction and only when a row needs them, so
        // a room whose meters all count up costs one extra query.
        const int sign = SignOf(row);
        if (!previous.count(sign))
            previous[sign] = ReadPreviousReadings(sign);
        const auto found = previous[sign].find(row[10]);
        FillRow(at++, row, found == previous[sign].end() ? nullptr : &found->second, today);
    }
    EnableButtons();
}

int CWaterChargeDlg::SignOf(const std::vector<CString>& values)
{
    // Only the exact text "DOWN" counts down; any other value, an empty one too, counts up.
    return values[11] == "DOWN" ? -1 : 1;
}

// For every unpaid reading of the room, by its id: the latest earlier reading
// of its meter on the near side of it (at or below it on a meter counting up,
// at or above it on one counting down), the nearest of those read at that
// time.
CWaterChargeDlg::PreviousReadings CWaterChargeDlg::ReadPreviousReadings(int sign) const
{
    const char* side = sign > 0 ? "<=" : ">=";
    CString sql;
    // The readings are compared as numbers, since as text "90" would sort after "100". If 100 and
    // 110 were both read at the latest time before a 120, counting up picks 110; counting down to
    // 80 from 100 and 90 picks 90. Refunded and blanked readings are passed over, but an unpaid
    // one may serve as the previous.
    sql.Format(
        "select w.id, p.READTIME, p.READING from WATANDELE w, WATANDELE p where w.ROOMID = '%s' "
        "and w.STATE = '未收' and p.id = (select top 1 q.id from WATANDELE q where q.READTIME <= w.READTIME "
        "and q.ROOMID = '%s' and q.TYPE = w.TYPE and q.NAME = w.NAME and q.id <> w.id "
        "and q.isrefundment = '未退' and q.isblank = '0' and CONVERT(float, q.READING) %s CONVERT(float, w.READING) "
        "order by q.READTIME desc, CONVERT(float, q.READING) %s)",
        DoubleQuotes(m_room), DoubleQuotes(m_room), side, sign > 0 ? "desc" : "asc");
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    PreviousReadings previous;
    // The pair copies its key before it takes over the row, so the id is read before the move. The
    // id stays at 0 in the stored row, which leaves time and reading at 1 and 2 for FillRow.
    for (auto& row : rows)
        previous.emplace(row[0], std::move(row));
    return previous;
}

void CWaterChargeDlg::FillRow(int row, const std::vector<CString>& values, const std::vector<CString>* previous,
                              const CString& today)
{
    Reading reading;
    reading.id = values[10];
    reading.sign = SignOf(values);
    reading.latefee = values[5];
    reading.cdays = values[6];
    reading.bday = values[7];
    reading.eday = values[8];
    reading.wdays = values[9];
    reading.reading = values[3];

    m_list.SetItemText(row, COL_TYPE, values[0]);
    m_list.SetItemText(row, COL_NAME, values[1]);
    m_list.SetItemText(row, COL_TIME, values[2]);
    m_list.SetItemText(row, COL_READING, values[3]);
    if (previous) {
        m_list.SetItemText(row, COL_LAST_TIME, (*previous)[1]);
        m_list.SetItemText(row, COL_LAST, (*previous)[2]);
    }
    m_list.SetItemText(row, COL_PRICE, values[4]);
    m_list.SetItemText(row, COL_MUL, values[12]);
    // ComputeRow looks up m_readings[row], so the entry must exist first. This holds because rows
    // are filled in list order from an emptied list.
    m_readings.push_back(reading);
    ComputeRow(row, TRUE, today);
}

void CWaterChargeDlg::ComputeRow(int row, BOOL newLateFee, const CString& today)
{
    // With previous 100, current 130, a multiplier of 2 and a price of 3, usage is 30 and the fee
    // 180. A meter falling from 130 to 100 gives the same, as its sign of -1 turns the difference
    // round.
    const Reading& reading = m_readings[row];
    const double current = NumberOf(m_list.GetItemText(row, COL_READING));
    const double previous = NumberOf(m_list.GetItemText(row, COL_LAST));
    // No usage is a fee of 0, not of -0, on a meter that counts down.
    const double usage = current == previous ? 0 : (current - previous) * reading.sign;
    const double fee =
        usage * MeterMultiplier(m_list.GetItemText(row, COL_MUL)) * NumberOf(m_list.GetItemText(row, COL_PRICE));
    // The late fee in the cell stands unless a new one is asked for, which keeps an amount the
    // operator typed.
    double lateFee = NumberOf(m_list.GetItemText(row, COL_LATE));
    if (newLateFee) {
        const CString due =
            GetLateFeeDate(m_list.GetItemText(row, COL_TIME), reading.cdays, reading.bday, reading.eday, reading.wdays);
        lateFee = LateFee(OverdueDays(today, due), reading.latefee, fee);
    }
    m_list.SetItemText(row, COL_USAGE, CStringHelper::FormateFloat(std::abs(previous - current), -1));
    m_list.SetItemText(row, COL_FEE, CStringHelper::FormateFloat(fee, -1));
    m_list.SetItemText(row, COL_LATE, CStringHelper::FormateFloat(lateFee, -1));
    m_list.SetItemText(row, COL_TOTAL, CStringHelper::FormateFloat(fee + lateFee, m_digit));
}

void CWaterChargeDlg::CorrectRow(int row, int column)
{
    if (column != COL_READING && column != COL_LATE)
        return;
    Reading& reading = m_readings[row];
    // Text that is no number is replaced by the last reading too, which brings the usage to 0.
    // With last 100 on a meter counting up, a typed 90 gives -10 and the cell goes back to 100.
    const CString typed = m_list.GetItemText(row, COL_READING);
    const CString last = m_list.GetItemText(row, COL_LAST);
    // A reading behind the previous one in the meter's direction is not taken.
    if (!CStringHelper::IsNumber(typed) || (NumberOf(typed) - NumberOf(last)) * reading.sign < 0)
        m_list.SetItemText(row, COL_READING, last);
    if (!CStringHelper::IsNumber(m_list.GetItemText(row, COL_LATE)))
        m_list.SetItemText(row, COL_LATE, "0");
    const CString current = m_list.GetItemText(row, COL_READING);
    const CString before = m_list.GetItemText(row, COL_TOTAL);
    // Only a changed reading renews the late fee. When just the late fee was edited, computing it
    // again would overwrite what was typed.
    const BOOL newReading = current != reading.reading && !current.IsEmpty();
    reading.reading = current;
    ComputeRow(row, newReading, Today());
    // An edit that leaves the total as it was also leaves the row's tick alone; a moved total
    // ticks the row.
    if (m_list.GetItemText(row, COL_TOTAL) == before)
        return;
    Tick(row, TRUE);
    CountTotal();
}

void CWaterChargeDlg::TickAll(BOOL ticked)
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        Tick(row, ticked);
    CountTotal();
}

void CWaterChargeDlg::OnAllButton()
{
    TickAll(TRUE);
}

void CWaterChargeDlg::OnNoneButton()
{
    TickAll(FALSE);
}

void CWaterChargeDlg::EnableButtons()
{
    const BOOL rows = m_list.GetItemCount() > 0;
    GetDlgItem(IDC_ALL)->EnableWindow(rows);
    GetDlgItem(IDC_NONE)->EnableWindow(rows);
    SetDlgItemText(IDC_ALL, "全 选");
    SetDlgItemText(IDC_NONE, "全 消");
}

void CWaterChargeDlg::Gather(DeskCollection& collection) const
{
    // The flag follows the page's total, not the number of ticks, so ticked rows that add up to 0
    // are still listed while it is off. The amounts are the texts on screen, so the desk gets the
    // figures the operator saw.
    collection.readings.check = m_total > 0;
    for (int row : TickedRows()) {
        collection.readings.rows.push_back({m_readings[row].id, m_list.GetItemText(row, COL_TOTAL),
                                            m_list.GetItemText(row, COL_READING), m_list.GetItemText(row, COL_LAST),
                                            m_readings[row].sign});
    }
}
