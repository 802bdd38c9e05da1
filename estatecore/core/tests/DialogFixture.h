#pragma once
// Dialogs driven under the windowing test seam on a fresh account set, with
// an installation's config.txt naming that set and a recording system seam
// that keeps the test process alive when a dialog ends the program.

#include "InstallationFixture.h"

#include "platform/afx/RecordingSystemSeam.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/UiSeam.h"

#include <vector>

// What a fixture adds to drive dialogs: the seams, and clicks, typing and
// texts by control id.
class DialogSeams {
protected:
    static void Click(CDialog& dialog, int id) { static_cast<CButton*>(dialog.GetDlgItem(id))->Click(); }
    static void Type(CDialog& dialog, int id, const CString& text)
    {
        static_cast<CEdit*>(dialog.GetDlgItem(id))->TypeText(text);
    }
    static CString TextOf(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    // The texts of the message boxes shown so far.
    std::vector<CString> Shown() const
    {
        std::vector<CString> texts;
        for (const auto& box : seam.messageBoxes)
            texts.push_back(box.text);
        return texts;
    }

    UiSeam seam;
    CRecordingSystemSeam system;
};

class DialogFixture : public InstallationFixture, public DialogSeams {};
