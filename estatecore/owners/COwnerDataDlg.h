#pragma once
// The owner records: every owner the operator may see, beside a form that
// adds, changes and deletes them; also an owner picker.

#include "estatecore/owners/CListEditDlg.h"

#include <functional>
#include <vector>

namespace first {

class COwnerDataDlg : public CListEditDlg {
public:
    explicit COwnerDataDlg(CWnd* parent = nullptr);

    void SetSelectOwnerID(CString id) { m_currentOwnerId = id; }
    CString GetSelectOwnerID() const { return m_currentOwnerId; }

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnDelButton();
    afx_msg void OnClose();
    afx_msg void OnClickOwnerinfoList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedOwnerinfoList(NMHDR* header, LRESULT* result);

private:
    void ShowRow(int row) override;
    std::vector<CString> GetText() const;
    // A new owner: a new id and an empty form.
    void StartEntry() override;
    void SaveForm() override;
    // A listed owner is found by its id (list column 0).
    CString ListedScope(const std::vector<CString>& texts) const override;
    // The refusal of an ID-card number another owner holds, its edit
    // focused, or an empty notice.
    Notice IdCardRefusal(const CString& idCard);
    // Writes the form after the check, in one transaction, and shows the row
    // selected; FALSE after telling the refusal or the failure. A change
    // writes the owner only while the row is as listed.
    BOOL Add(const std::vector<CString>& values, const std::function<Notice()>& check);
    BOOL Modify(const std::vector<CString>& values, const std::function<Notice()>& check);

    CString m_currentOwnerId;
};

}  // namespace first
