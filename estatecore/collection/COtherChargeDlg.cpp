/*
 * Fills the page from one query per room, lets the charge and late fee be corrected in place, and
 * hands the ticked rows to the desk's collection. SetRoomID drives the load, FillRow builds each
 * row, CorrectRow keeps its total in step and Gather reads the result. m_ids and m_listed run
 * parallel to the list rows, so rows and both vectors have to be filled and cleared together.
 */
#include "estatecore/collection/COtherChargeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"
#include "estatecore/collection/DeskWrites.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int { IDC_TOTAL = 3160 };
// Starts at 1 because column 0 holds the tick box; the order follows the titles given to
// SetHeader.
enum : int { COL_NAME = 1, COL_CHARGE, COL_TIME, COL_REMARK, COL_LATE, COL_TOTAL, COL_AMOUNT };

}  // namespace

COtherChargeDlg::COtherChargeDlg(CWnd* parent) : CListChargePage(3021, parent, COL_TOTAL, IDC_TOTAL) {}

BOOL COtherChargeDlg::OnInitDialog()
{
    CListChargePage::OnInitDialog();
    SetHeader("选择,费用名称,收取金额,录入时间,备注信息,滞纳金,总费用,数量", {{0, 50}}, {COL_CHARGE, COL_LATE});
    return TRUE;
}

void COtherChargeDlg::SetRoomID(const CString& room)
{
    m_room = room;
    LoadCharges();
    ShowTotal();
    TellDesk();
}

void COtherChargeDlg::DeleteAll()
{
    RemoveRows();
    m_ids.clear();
    m_listed.clear();
    SetDlgItemText(IDC_TOTAL, "0.00");
    TellDesk();
}

void COtherChargeDlg::LoadCharges()
{
    RemoveRows();
    m_ids.clear();
    m_listed.clear();
    // Hand-entered charges with their charge item's late-fee settings, shares
    // of a common meter with those of the meter's item.
    CString sql;
    // Both halves must select the same eleven fields in the same order, since FillRow reads them
    // by position, from the name at 0 to the amount at 10.
    sql.Format("select o.name, o.charge, o.readtime, o.remark, o.id, c.latefee, c.cdays, c.bday, c.eday, c.wdays, "
               "o.amount from ONCECHARGE o, CHARGEITEM c where o.roomid = '%s' and o.sign = '未收' and o.pid = '0' "
               "and c.NAME = o.name union all select o.name, o.charge, o.readtime, o.remark, o.id, w.latefee, "
               "w.cdays, w.bday, w.eday, w.wdays, o.amount from ONCECHARGE o, WATERCHARGEITEM w "
               "where o.roomid = '%s' and o.sign = '未收' and o.pid <> '0' and w.CHARGENAME = o.name and w.stop = 0",
               DoubleQuotes(m_room), DoubleQuotes(m_room));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    const CString today = Today();
    int at = m_list.InsertItems(m_list.GetItemCount(), static_cast<int>(rows.size()));
    // Rows are filled in ascending order from the first inserted one, which keeps the vectors
    // FillRow appends to aligned with the row numbers.
    for (const auto& row : rows)
        FillRow(at++, row, today);
}

void COtherChargeDlg::FillRow(int row, const std::vector<CString>& values, const CString& today)
{
    m_list.SetItemText(row, COL_NAME, values[0]);
    m_list.SetItemText(row, COL_CHARGE, values[1]);
    m_list.SetItemText(row, COL_TIME, values[2]);
    m_list.SetItemText(row, COL_REMARK, values[3]);
    const double charge = NumberOf(values[1]);
    // The due date comes from the entry date and the item's settings; the days from it to today
    // set the late fee. A charge of 100 with a late fee of 5 shows a total of 105.
    const CString due = GetLateFeeDate(values[2], values[6], values[7], values[8], values[9]);
    const double lateFee = LateFee(OverdueDays(today, due), values[5], charge);
    m_list.SetItemText(row, COL_LATE, CStringHelper::FormateFloat(lateFee, -1));
    m_list.SetItemText(row, COL_TOTAL, CStringHelper::FormateFloat(charge + lateFee, m_digit));
    m_list.SetItemText(row, COL_AMOUNT, values[10]);
    m_ids.push_back(values[4]);
    m_listed.push_back({values[0], values[1], values[2], values[3]});
}

// Reacts to edits of the charge or the late fee. Text that is not a number becomes 0, so the sum
// can always be formed.
void COtherChargeDlg::CorrectRow(int row, int column)
{
    if (column != COL_CHARGE && column != COL_LATE)
        return;
    for (int cell : {COL_CHARGE, COL_LATE}) {
        if (!CStringHelper::IsNumber(m_list.GetItemText(row, cell)))
            m_list.SetItemText(row, cell, "0");
    }
    const CString total = CStringHelper::FormateFloat(
        NumberOf(m_list.GetItemText(row, COL_CHARGE)) + NumberOf(m_list.GetItemText(row, COL_LATE)), m_digit);
    // An edit that leaves the total as it was does not tick the row. A changed one, say 100 plus 5
    // corrected to 100 plus 0, ticks it and recounts the page.
    if (total == m_list.GetItemText(row, COL_TOTAL))
        return;
    m_list.SetItemText(row, COL_TOTAL, total);
    Tick(row, TRUE);
    CountTotal();
}

void COtherChargeDlg::Gather(DeskCollection& collection) const
{
    collection.onceCharges.check = m_total > 0;
    // The total carries the operator's corrections, while m_listed passes on the values as first
    // read.
    for (int row : TickedRows())
        collection.onceCharges.rows.push_back(
            {m_ids[row], m_list.GetItemText(row, COL_NAME), m_list.GetItemText(row, COL_TOTAL), m_listed[row]});
}
