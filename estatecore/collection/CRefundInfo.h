#pragma once
// One hand-entered refund line of a room's holder, kept pending until the
// refunds page refunds or removes it.

#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

class CRefundInfo : public CDialog {
public:
    explicit CRefundInfo(CWnd* parent = nullptr) : CDialog(20012, parent) {}

    void SetRoomID(const CString& room) { m_strRoomID = room; }
    void SetOwnerID(const CString& ownerId) { m_strOwnerID = ownerId; }
    // The id of the line saved, "" when none was.
    CString GetSavedID() const { return m_strSavedID; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CComboBox m_names;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnKillfocusAmount();
    afx_msg void OnSelchangeName();
    afx_msg void OnSave();
    afx_msg void OnCloseButton();
    afx_msg void OnDestroy();

private:
    CString m_strRoomID;
    CString m_strOwnerID;
    CString m_strSavedID;
    CItemTexts m_prices;
};
