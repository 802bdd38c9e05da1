#pragma once
// What the bill dialog lists for a collection's receipt, for the tests of two
// collections of one room in one second, and the seconds such a test's
// other desk collects in.

#include "basekit/CStringHelper.h"
#include "estatecore/bills/CShowPrintDlg.h"
#include "platform/afx/CTime.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// The list's rows: "room|fee name|description|amount" for a line,
// "小计|amount|remark" for a subtotal (its remark names the paid amount) and
// "合计|amount" for the total.
inline std::vector<std::string> ReceiptRows(CShowPrintDlg& bill)
{
    std::vector<std::string> rows;
    CListCtrl& list = bill.m_list;
    const auto text = [&](int row, int column) { return list.GetItemText(row, column).toStdString(); };
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (text(row, 0) == "小计")
            rows.push_back("小计|" + text(row, 8) + "|" + text(row, 9));
        else if (text(row, 1) == "合计")
            rows.push_back("合计|" + text(row, 8));
        else if (!text(row, 1).empty())
            rows.push_back(text(row, 1) + "|" + text(row, 4) + "|" + text(row, 9) + "|" + text(row, 8));
    }
    return rows;
}

// The collection times of the list's lines.
inline std::set<CString> ReceiptTimes(CShowPrintDlg& bill)
{
    std::set<CString> times;
    for (int row = 0; row < bill.m_list.GetItemCount() - 2; ++row) {
        if (bill.m_list.GetItemText(row, 0) != "小计")
            times.insert(bill.m_list.GetItemText(row, 3));
    }
    return times;
}

// This second and the next ones, as the charge tables store times. A click
// made meanwhile falls in one of them.
inline std::vector<CString> SecondsFromNow(int count)
{
    const CTime now = CTime::GetCurrentTime();
    std::vector<CString> seconds;
    for (int k = 0; k < count; ++k)
        seconds.push_back(CStringHelper::TimeToString(now + CTimeSpan(k), 1));
    return seconds;
}

// Another desk's statements, once for each of the seconds: "{T}" stands for
// the second and "{N}" for its number from 1.
inline std::vector<std::string> EachSecond(const std::vector<CString>& seconds,
                                           const std::vector<std::string>& statements)
{
    std::vector<std::string> all;
    for (size_t k = 0; k < seconds.size(); ++k) {
        for (std::string statement : statements) {
            for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{T}", seconds[k].toStdString()},
                                              std::pair<std::string, std::string>{"{N}", std::to_string(k + 1)}}) {
                for (size_t at = statement.find(mark); at != std::string::npos; at = statement.find(mark, at))
                    statement.replace(at, mark.size(), value);
            }
            all.push_back(statement);
        }
    }
    return all;
}
