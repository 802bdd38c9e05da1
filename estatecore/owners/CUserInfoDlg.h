#pragma once
// The residents page: the resident of one room, shown and saved inside the
// room information hub.

#include "estatecore/owners/CInfoPage.h"
#include "estatecore/owners/HolderWrites.h"
#include "platform/afx/win/Controls.h"

#include <array>

class CUserInfoDlg : public CInfoPage {
public:
    explicit CUserInfoDlg(CWnd* parent = nullptr) : CInfoPage(4017, parent) {}

    // Stores the number; the page loads its resident when its window is made.
    void SetRoomNum(CString num) { m_num = num; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL Validate() override;
    BOOL Save() override;
    // What the page saves; a new resident is given its id here.
    ResidentForm Form() const;
    // The form was written and committed: the page shows its resident.
    void Saved(const ResidentForm& form);

private:
    void InitCtrlText();
    void EnableCtrl(BOOL enable);
    CString Text(const CEdit& edit) const;

    CString m_num;
    CString m_residentId;
    // What the save may write over (ResidentForm::listedResident, listed).
    CString m_listedResident;
    std::array<CString, 10> m_listed;

    CEdit m_name, m_nativePlace, m_idCard, m_telephone, m_company, m_residence, m_hhpn, m_remark;
    CComboBox m_sex;
    CDateTimeCtrl m_belongDate;
};
