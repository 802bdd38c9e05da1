#pragma once
// A fresh account set (with its seeded enumerations "物资类别", "单位" and
// "仓库") and the helpers that drive a stock dialog under the windowing seam.

#include "estatecore/core/tests/DialogFixture.h"

#include <QDateTime>

#include <functional>
#include <string>

class StockFixture : public DialogFixture {
protected:
    // Runs the dialog modally, the test driving it while it is open.
    template <typename Dialog>
    void RunModal(Dialog& dialog, const std::function<void(Dialog&)>& drive)
    {
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDOK;
        });
        dialog.DoModal();
    }

    static bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static CString Text(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    static void Pick(CWnd& dialog, int id, const CString& text)
    {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        combo->PickItem(combo->FindStringExact(-1, text));
    }
    // Sets a date picker as the operator does, from "yyyy-MM-dd".
    static void PickDate(CWnd& dialog, int id, const char* date)
    {
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))
            ->PickDateTime(QDateTime(QDate::fromString(date, "yyyy-MM-dd"), QTime(0, 0)));
    }
    static std::string Rows(const std::string& sql) { return Value(CString(sql)).toStdString(); }
};
