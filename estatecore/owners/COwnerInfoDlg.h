#pragma once
// The owner page: the individual owner of one room (kind 0) or car space
// (kind 1), shown and saved inside an information hub.

#include "estatecore/owners/CInfoPage.h"
#include "estatecore/owners/HolderWrites.h"
#include "platform/afx/win/Controls.h"

#include <array>

class COwnerInfoDlg : public CInfoPage {
public:
    explicit COwnerInfoDlg(CWnd* parent = nullptr) : CInfoPage(4117, parent) {}

    // Stores the number and kind; loads that owner once the window exists.
    void SetRoomID(CString num, UINT kind);

    // Gives the page the number of a room saved for the first time, keeping
    // what was typed before.
    void SetNumberOnly(CString num) { m_num = num; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL Validate() override;
    BOOL Save() override;
    // What the page saves; a new owner is given its id here.
    OwnerForm Form() const;
    // The form was written and committed, leaving the room or car space to
    // the holder given: the page shows its owner as stored now.
    void Saved(const OwnerForm& form, const CString& holder);

    CString GetOwnerID() const { return m_ownerId; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnFindButton();

private:
    void Load();
    // Shows the ten columns of an owner query's first row; clears the page without one.
    void InitCtrlText(const CString& sql);
    void EnableCtrl(BOOL enable);
    CString OwnerColumns(const char* seventh) const;

    CString m_num;
    CString m_ownerId;
    CString m_firstOwnerId;
    UINT m_kind = 0;
    // What the save may write over (OwnerForm::listedHolder, listed).
    CString m_listedHolder;
    std::array<CString, 9> m_listed;

    CEdit m_name, m_nativePlace, m_idCard, m_telephone, m_company, m_remark, m_spare;
    CComboBox m_sex;
    CDateTimeCtrl m_belongDate, m_receiveDate;
    CStatic m_receiveLabel;
    CButton m_find;
};
