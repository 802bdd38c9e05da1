#pragma once
// The owner change of one room: what the room still owes or has paid in
// advance, the refund of advance payments, and the move-out.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"
#include "platform/listkit/CListCtrlEx.h"

class COwnerVaryDlg : public CDialog {
public:
    explicit COwnerVaryDlg(CWnd* parent = nullptr) : CDialog(19031, parent) {}

    void SetRoomNum(CString num) { m_num = num; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCloseButton();
    afx_msg void OnFindButton();
    afx_msg void OnVaryButton();
    afx_msg void OnRefundButton();
    afx_msg void OnForceVaryButton();
    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    void FillList();
    // Lists what the room owes and what it paid in advance; TRUE for each found.
    void FillSettlement(bool& arrears, bool& advance);
    void Refund();
    // Moves the owner out and tells the operator; the dialog ends after a
    // success only.
    void ChangeOwner();

    CString m_num;
    CString m_ownerId;
    CEdit m_roomEdit, m_ownerEdit, m_operatorEdit, m_spareEdit;
    CStatic m_warning;
    CListCtrlEx m_list;
    CButton m_vary, m_refund, m_forceVary;
    CFont m_warningFont;
};
