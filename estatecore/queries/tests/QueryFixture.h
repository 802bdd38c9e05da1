#pragma once
// The query forms' tests: the refund estate with the operator holding the
// first role, the period pickers and filter checks every form shares, and
// the list read column by column.

#include "estatecore/collection/tests/RefundFixture.h"

#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

#include <string>

class QueryFixture : public RefundFixture {
protected:
    enum : int {
        START = 4019,
        START_TIME = 19127,
        END = 4020,
        END_TIME = 19088,
        NUM_CHECK = 19074,
        NUM = 4001,
        NAME_CHECK = 19076,
        NAME = 3006,
        QUERY = 3148
    };

    static constexpr const char* kFirstRole = "40698C7A188B97BC4C32D8DD0B27B9E9";

    void SetUp() override
    {
        RefundFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetPopedom(kFirstRole);
    }

    // Sets the period from start (date and time) to the end date and end time, and queries.
    static void QueryPeriod(CWnd& dialog, const CTime& start, const CTime& endDate, const CTime& endTime)
    {
        Picker(dialog, START)->SetTime(start);
        Picker(dialog, START_TIME)->SetTime(start);
        Picker(dialog, END)->SetTime(endDate);
        Picker(dialog, END_TIME)->SetTime(endTime);
        Click(dialog, QUERY);
    }
    static void Query2024(CWnd& dialog)
    {
        QueryPeriod(dialog, CTime(2024, 1, 1, 0, 0, 0), CTime(2024, 12, 31, 0, 0, 0), CTime(2024, 12, 31, 23, 59, 59));
    }
    // Ticks the filter's check box and types its text.
    static void Check(CWnd& dialog, int check, int edit, const CString& text)
    {
        dialog.CheckDlgButton(check, BST_CHECKED);
        Click(dialog, check);
        dialog.CheckDlgButton(check, BST_CHECKED);
        Type(dialog, edit, text);
    }
    // The column's texts, each followed by "|".
    static std::string Column(CListCtrl& list, int column)
    {
        std::string texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts += list.GetItemText(row, column).toStdString() + "|";
        return texts;
    }

private:
    static CDateTimeCtrl* Picker(CWnd& dialog, int id) { return static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id)); }
};
