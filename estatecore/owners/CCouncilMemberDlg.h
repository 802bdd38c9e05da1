#pragma once
// The members of the owners' councils: each an owner picked from the owner
// registration, with a member number and the council it sits on.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

class CCouncilMemberDlg : public CBusinessDlg {
public:
    explicit CCouncilMemberDlg(CWnd* parent = nullptr) : CBusinessDlg(19020, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnFindButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnModifyButton();
    afx_msg void OnQueryButton();

private:
    void Reload();
    void SetNullText();
    void SetEnableWindow(BOOL enable);
    void SetEnableButton(BOOL enable);
    void SetCaptions(bool editing);
    BOOL Save();
    // The control takes the focus (its text selected when asked) for the refusal.
    Notice Refusal(const char* text, CWnd* focus, bool selectText = false);
    // The form complete and a new member's number unused: the refusal, or an empty notice.
    Notice FormRefusal(const CString& number, const CString& council, const CString& name);
    CString Caption(int id) const;
    // The condition, besides its number, that holds for the member shown only
    // while it sits on the council the list showed.
    CString AsListed() const;
    // The member in a refusal: 委员“张三”.
    CString ListedName() const;

    // The member the form shows as the list read it (or as saved since);
    // empty for none.
    struct ListedMember {
        CString number, council, name;
    };

    CListCtrlEx m_list;
    CEdit m_number, m_name, m_telephone, m_address, m_queryNumber, m_queryName;
    CComboBox m_council, m_sex, m_queryCouncil;
    CString m_ownerId;  // the owner picked for a new member
    ListedMember m_listed;
    int m_change = 0;
};
