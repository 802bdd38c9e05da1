#pragma once
// An account set with two estates: "花园小区" holds building "三号楼" (cell
// "1单元", rooms 0101 held by owner O1 and 0102 vacant) and building "四号楼"
// (one room); "二区" holds building "五号楼" (one room). ChargeAccountSet is
// that account set for the tests without a window; ChargeFixture runs dialogs
// on it under the windowing seam.

#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/core/tests/DialogFixture.h"

#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/TreeCtrl.h"

#include <functional>
#include <string>
#include <vector>

class ChargeAccountSet : public InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into estate (id, pid, number, name) values ('E2', '0', 'B02', '二区');"
            "insert into building (id, pid, num, number, name) values ('B1', 'E1', 'A01-3', '3', '三号楼');"
            "insert into building (id, pid, num, number, name) values ('B2', 'E1', 'A01-4', '4', '四号楼');"
            "insert into building (id, pid, num, number, name) values ('B3', 'E2', 'B02-5', '5', '五号楼');"
            "insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-3-1', '1单元');"
            "insert into cell (id, pid, num, name) values ('C2', 'B2', 'A01-4-1', '1单元');"
            "insert into cell (id, pid, num, name) values ('C3', 'B3', 'B02-5-1', '1单元');"
            "insert into room (id, pid, num, name, ownerid) values ('R1', 'C1', 'A01-3-1-0101', '0101', 'O1');"
            "insert into room (id, pid, num, name) values ('R2', 'C1', 'A01-3-1-0102', '0102');"
            "insert into room (id, pid, num, name) values ('R3', 'C2', 'A01-4-1-0101', '0101');"
            "insert into room (id, pid, num, name) values ('R4', 'C3', 'B02-5-1-0101', '0101');"
            "insert into ownerinfo (id, name) values ('O1', '张三');"
            "update config set va = '' where name = 'chargeroomid'");
    }

    static std::string Count(const std::string& sql) { return Value(CString(sql)).toStdString(); }
    // The item as a form reads it now: the condition its change or delete takes.
    static CString AsListed(const RegisterTable& columns, const CString& where)
    {
        CAdoRows rows;
        CAdoUtil::ReadRows(SelectColumns(columns) + " where " + where, rows);
        return ListedItem(columns, rows.empty() ? std::vector<CString>() : rows.front());
    }
    static std::string Queue() { return Value("select va from config where name = 'chargeroomid'").toStdString(); }
    // Every later write of the arrears service's queue fails.
    static void RefuseQueueing()
    {
        Run("create trigger refuse_queue before update on config when new.name = 'ChargeRoomID' "
            "begin select raise(abort, 'refused'); end");
    }
};

// Driving the dialogs of the charge tests.
class ChargeDialogs : public DialogSeams {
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
    static bool Visible(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    static CString Text(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    static void Click(CWnd& dialog, int id) { static_cast<CButton*>(dialog.GetDlgItem(id))->Click(); }
    static void Type(CWnd& dialog, int id, const CString& text)
    {
        static_cast<CEdit*>(dialog.GetDlgItem(id))->TypeText(text);
    }
    static void Pick(CWnd& dialog, int id, const CString& text)
    {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        combo->PickItem(combo->FindStringExact(-1, text));
    }
    // The first item of the tree (below the parent) with the text.
    static HTREEITEM Find(CTreeCtrl& tree, const CString& text, HTREEITEM parent = nullptr)
    {
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == text)
                return item;
            if (HTREEITEM below = Find(tree, text, item))
                return below;
        }
        return nullptr;
    }
};

class ChargeFixture : public ChargeAccountSet, public ChargeDialogs {};
