#pragma once
// The building editor: adds a building under an estate or changes one.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/CArray.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

#include <functional>

class CBuildingEDlg : public CDialog {
public:
    explicit CBuildingEDlg(CWnd* parent = nullptr);

    // mode 1 changes the building with the id, 0 adds one under the estate.
    void SetModify(int mode, CString estateId, CString buildingId);
    CString GetID() const { return m_strID; }
    CString GetName() const { return m_strName; }
    // 1 when the last save changed the unit type loaded at opening.
    int GetChangeState() const { return m_nChange; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSaveButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnUpdateNumberEdit() {}

private:
    // The form's own checks; FALSE after telling the refusal.
    BOOL CheckInput(const CStringArray& form);
    // The number unused, and kept while the building has cells: the refusal,
    // or an empty notice.
    Notice Refusal(const CStringArray& form);
    // Changes the building while it is as it was read, after the check.
    Notice Update(const std::function<Notice()>& check, const CStringArray& form);
    // Adds the form as the building with the id; its cells become the operator's.
    void Insert(const CStringArray& form, const CString& id);
    // Ends the run after a save or a cancelled change.
    void Done(const CStringArray& form);

    CString m_strID;
    CString m_strName;
    CString m_strEstateID;
    CString m_strEstateNumber;
    int m_nMode = 0;
    int m_nChange = 0;
    CString m_strRoomType;  // the unit type loaded at opening
    ListedRow m_stored;     // the building changed, as read at opening
    CEdit m_edits[9];
    CComboBox m_type;
    CComboBox m_roomType;
};
