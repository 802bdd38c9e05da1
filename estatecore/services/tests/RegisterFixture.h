/*
 * Opens a dialog by its class name, runs a test's steps while it is modal, and offers helpers to
 * read and work its controls. The helpers cast controls by id without a check, so the id must
 * belong to a control of the expected kind.
 */
#pragma once
// The registers of the property services made by name on a fresh account set
// and driven under the windowing test seam.

#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/tests/DialogFixture.h"
#include "platform/afx/win/ListCtrl.h"
#include "viewkit/IMyDialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RegisterFixture : public DialogFixture {
protected:
    // Queues drive as the answer to the modal call, so it runs inside ShowDialog. The dialog is
    // destroyed on return; keep no reference to it or its controls.
    template <typename Dialog>
    void RunByName(const char* className, const std::function<void(Dialog&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog(className));
        auto* dialog = dynamic_cast<Dialog*>(made.get());
        ASSERT_NE(dialog, nullptr);
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDOK;
        });
        EXPECT_EQ(made->ShowDialog(), 1);
    }

    static CListCtrl& ListOf(CDialog& dialog, int id) { return *static_cast<CListCtrl*>(dialog.GetDlgItem(id)); }
    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    static std::string Captions(CDialog& dialog, int addId, int modifyId)
    {
        return (TextOf(dialog, addId) + "|" + TextOf(dialog, modifyId)).toStdString();
    }
    static bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }
    static void Pick(CDialog& dialog, int id, const CString& text)
    {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        combo->PickItem(combo->FindStringExact(-1, text));
    }
    // Clicks only when the state differs, so the box's click handler runs as it would for a user.
    static void Tick(CDialog& dialog, int id, bool ticked)
    {
        if ((dialog.IsDlgButtonChecked(id) == BST_CHECKED) != ticked)
            Click(dialog, id);
    }
    // Makes the database refuse every insert into and update of the table.
    static void RefuseWrites(const CString& table)
    {
        Run("create trigger refuse_insert before insert on " + table +
            " begin select raise(abort, 'refused'); end;"
            "create trigger refuse_update before update on " +
            table + " begin select raise(abort, 'refused'); end");
    }
};
