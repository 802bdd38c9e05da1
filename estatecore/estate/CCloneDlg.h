#pragma once
// The clone page of the room and car-space hubs: copies the attributes of one
// room to chosen rooms of its cell, or of one car space to chosen car spaces
// of its park (with their fee settings when asked).

#include "estatecore/estate/CloneWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

#include <vector>

namespace first {

class CCloneDlg : public CDialog {
public:
    explicit CCloneDlg(CWnd* parent = nullptr);

    void SetSourceNum(CString num) { m_strSourceNum = num; }
    // 1 car spaces, else rooms: fills the lists and sets the buttons.
    void SetCloneType(int kind);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CListBox m_candidates;
    CListBox m_targets;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnMoveSelected();
    afx_msg void OnMoveSelectedBack();
    afx_msg void OnMoveAll();
    afx_msg void OnMoveAllBack();
    afx_msg void OnClone();
    afx_msg void OnSelectionChanged();
    afx_msg void OnShowWindow(BOOL show, UINT status);

private:
    void Fill();
    void SetButtonStates();
    // Moves the listed items of one list box to the other, at the end or at the top.
    static void Move(CListBox& from, CListBox& to, const std::vector<int>& items, bool toTop);
    CloneRequest Request() const;

    CString m_strSourceNum;
    // The source as read when the lists were filled.
    ListedRow m_source;
    int m_nKind = 0;
};

}  // namespace first
