/*
 * Declares the dialog, the ids of its controls and its private message. Tests drive it through its
 * public members and read the log that the handlers append to, which shows both their order and
 * what they saw. The control members work only after DoDataExchange has bound them.
 */
#pragma once
// The example dialog of the layer's tests: a list-and-form dialog over template
// 9001 that uses each common control and keeps its editing state in the captions
// of its Add/Save and Modify/Cancel buttons.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/TreeCtrl.h"

#include <string>
#include <vector>

// The message map, the data exchange and GetDlgItem all find controls by these numbers, so they
// must agree with the dialog template.
enum : int {
    IDC_ROOM_LIST = 4001,
    IDC_KEY = 1001,
    IDC_KIND = 1002,
    IDC_FACING = 1003,
    IDC_AREA = 1004,
    IDC_AREA_SPIN = 1005,
    IDC_MOVE_IN = 1006,
    IDC_PASSWORD = 1007,
    IDC_OCCUPIED = 1008,
    IDC_USE_OWN = 1010,
    IDC_TREE = 1020,
    IDC_TABS = 1021,
    IDC_FLOORS = 1022,
    IDC_PROGRESS = 1023,
    IDC_STATUS = 1024,
    IDC_REMARK = 1025,
    IDC_ADD = 3001,
    IDC_DELETE = 3139,
    IDC_CLOSE = 3003,
    IDC_MODIFY = 4022,
};
// Lies between WM_USER (1024) and WM_APP (32768), the range left to a window class's own messages.
constexpr UINT WM_PROGRESS = 10001;

class CExampleDlg : public CDialog {
public:
    CExampleDlg() : CDialog(9001) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The handlers that ran, in order, with what they saw.
    std::vector<std::string> events;
    // The index of the chosen radio button in the group that starts at IDC_USE_OWN; 0 is the
    // first.
    int m_use = 0;
    CString m_remark;
    // At 1 a save overwrites row m_editRow, at 0 it appends a new one. Both saving and cancelling
    // an edit set it back to 0.
    int m_editFlag = 0;
    // Set when Modify opens the form, and read only while m_editFlag is 1.
    int m_editRow = -1;

    CListCtrl m_list;
    CEdit m_key;
    CComboBox m_kind;
    CButton m_add;
    CButton m_modify;
    CButton m_delete;
    CProgressCtrl m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAddButton();
    afx_msg void OnEditButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnClickRoomList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedRoomList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangingRoomList(NMHDR* header, LRESULT* result);
    afx_msg void OnSelchangeKind();
    afx_msg void OnSelchangingTabs(NMHDR* header, LRESULT* result);
    afx_msg void OnSelchangeTabs(NMHDR* header, LRESULT* result);
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);

private:
    void SetInfState(BOOL enable);
    void SetText(const std::vector<CString>& values);
    std::vector<CString> GetText();
    void IfSave(const CString& key);
    BOOL IsNumExist(const CString& key) const;
    void SetStateAfterSave();
    void IsSave();
    void InfChgAsListCtrlSelChg();
    void Note(const std::string& event) { events.push_back(event); }

    // A member because OnCtlColor hands it out and the control paints with it after the handler
    // has returned.
    CBrush m_statusBrush;
};
