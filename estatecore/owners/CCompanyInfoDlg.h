#pragma once
// The company page: the company that holds one room (kind 0) or car space
// (kind 1), shown and saved inside an information hub.

#include "estatecore/owners/CInfoPage.h"
#include "estatecore/owners/HolderWrites.h"
#include "platform/afx/win/Controls.h"

#include <array>
#include <vector>

class CCompanyInfoDlg : public CInfoPage {
public:
    explicit CCompanyInfoDlg(CWnd* parent = nullptr) : CInfoPage(19012, parent) {}

    // Stores the number and kind; loads that company once the window exists.
    void SetRoomNum(CString num, UINT kind);

    // Gives the page the number of a room saved for the first time, keeping
    // what was typed before.
    void SetNumberOnly(CString num) { m_num = num; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL Validate() override;
    BOOL Save() override;
    // What the page saves; a new company is given its id here.
    CompanyForm Form() const;
    // The form was written and committed, leaving the room or car space to
    // the holder given: the page shows its company as stored now.
    void Saved(const CompanyForm& form, const CString& holder);

    CString GetCompanyID() const { return m_companyId; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnFindButton();

private:
    void Load();
    // Shows the thirteen columns of a company query's first row; empties the
    // texts without one (the company id stays) and answers FALSE.
    BOOL InitCtrlText(const CString& sql);
    void EnableCtrl(BOOL enable);
    // The twelve values in the order of the statements: ten texts and two dates.
    std::vector<CString> Values() const;

    CString m_num;
    CString m_companyId;
    CString m_firstCompanyId;
    UINT m_kind = 0;
    // What the save may write over (CompanyForm::listedHolder, listed).
    CString m_listedHolder;
    std::array<CString, 12> m_listed;

    CEdit m_name, m_kindEdit, m_trade, m_corporation, m_fund, m_employees, m_phone, m_fax, m_web, m_remark;
    CDateTimeCtrl m_begin, m_second;
    CStatic m_secondLabel;
    CButton m_find;
};
