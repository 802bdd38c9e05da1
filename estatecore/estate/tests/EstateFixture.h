#pragma once
// An account set with one estate "A01" holding building "3" (6 floors) with
// its cell "1单元" and two rooms: EstateAccountSet for the tests without a
// window, EstateFixture driven through the windowing seam.

#include "estatecore/core/tests/DialogFixture.h"

#include "platform/afx/win/ListCtrl.h"

#include <functional>
#include <string>
#include <vector>

// The first line of a message: a failed write's reason follows on the next.
inline CString FirstLine(const CString& text)
{
    const int end = text.Find('\n');
    return end < 0 ? text : text.Left(end);
}

class EstateAccountSet : public InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into estate (id, pid, number, name) values ('E2', '0', 'B02', '二区');"
            "insert into building (id, pid, num, number, name, flooramount, cellamount) "
            "values ('B1', 'E1', 'A01-3', '3', '三号楼', '6', '1');"
            "insert into cell (id, pid, num, name, type) values ('C1', 'B1', 'A01-3-1', '1单元', '2户型');"
            "insert into room (id, pid, num, name) values ('R1', 'C1', 'A01-3-1-0101', '0101');"
            "insert into room (id, pid, num, name) values ('R2', 'C1', 'A01-3-1-0102', '0102');"
            "insert into graphcell (id, pid, celltype, entityid) values ('G1', 'C1', '房间', 'R1');"
            "insert into graphcell (id, pid, celltype, entityid) values ('G2', 'B1', '单元', 'C1');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P1', '0', '12', 'C1', 'L')");
    }

    static std::string Count(const std::string& sql) { return Value(CString(sql)).toStdString(); }
};

// Driving the dialogs of the estate tests.
class EstateDialogs : public DialogSeams {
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

    static CListCtrl& ListOf(CDialog& dialog, int id) { return *static_cast<CListCtrl*>(dialog.GetDlgItem(id)); }
    static bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    static std::string Captions(CDialog& dialog)
    {
        return (TextOf(dialog, 3001) + "|" + TextOf(dialog, 4022)).toStdString();
    }
    static void Pick(CDialog& dialog, int id, const CString& text)
    {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        combo->PickItem(combo->FindStringExact(-1, text));
    }
};

class EstateFixture : public EstateAccountSet, public EstateDialogs {};
