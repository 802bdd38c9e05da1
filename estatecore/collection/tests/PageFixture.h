#pragma once
// The collection desk opened on a room, for the tests of its pages: the page
// of a tab, its rows as texts, ticks and in-place edits as the operator makes
// them, and dates counted from the system's today.

#include "CollectionFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CGetChargeDlg.h"
#include "platform/afx/CTime.h"
#include "platform/listkit/CEditList.h"

class PageFixture : public CollectionFixture {
protected:
    static constexpr int kDeskTotal = 19173;
    static constexpr int kCollect = 3148;

    // The pages' days are counted from the system's today.
    void SetUp() override
    {
        CollectionFixture::SetUp();
        SetChargeClock({});
    }

    void Drive(const char* room, const std::function<void(CGetChargeDlg&)>& drive)
    {
        CGetChargeDlg dialog;
        dialog.SetRoomID(room, 0);
        RunModal<CGetChargeDlg>(dialog, drive);
    }

    template <typename Page>
    static Page& PageOf(CGetChargeDlg& desk, int tab)
    {
        return *dynamic_cast<Page*>(desk.m_tab.GetPage(tab));
    }

    // Every row's texts from column 1 on, joined by "|".
    static std::vector<std::string> RowTexts(CListCtrl& list)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::string text;
            for (int column = 1; column < list.GetHeaderCtrl()->GetItemCount(); ++column)
                text += (column > 1 ? "|" : "") + list.GetItemText(row, column).toStdString();
            rows.push_back(text);
        }
        return rows;
    }

    // Types the text into the cell as the operator does and accepts it.
    static void EditCell(CEditList& list, int row, int column, const CString& text)
    {
        list.ClickItem(row, column);
        auto* edit = dynamic_cast<CEdit*>(list.GetEditor());
        ASSERT_NE(edit, nullptr) << row << "," << column;
        edit->SetWindowText("");
        edit->TypeText(text);
        list.EndEdit(TRUE);
    }

    // Today moved by days, "yyyy-mm-dd".
    static CString Day(int days)
    {
        return CStringHelper::GetDate(CStringHelper::TimeToString(CTime::GetCurrentTime(), 0), 0, 0, days);
    }
    static std::string DayText(int days) { return Day(days).toStdString(); }

    // Collects what the desk shows ticked: confirms, declines the receipt.
    void Collect(CGetChargeDlg& desk)
    {
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        static_cast<CButton*>(desk.GetDlgItem(kCollect))->Click();
    }
};
