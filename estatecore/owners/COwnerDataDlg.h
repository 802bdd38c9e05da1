#pragma once
// The owner records: every owner the operator may see, beside a form that
// adds, changes and deletes them; also an owner picker.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

#include <memory>
#include <vector>

namespace first {

class COwnerDataDlg : public CBusinessDlg {
public:
    explicit COwnerDataDlg(CWnd* parent = nullptr);

    void SetSelectOwnerID(CString id) { m_currentOwnerId = id; }
    CString GetSelectOwnerID() const { return m_currentOwnerId; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAddButton();
    afx_msg void OnEditButton();
    afx_msg void OnDelButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnClickOwnerinfoList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedOwnerinfoList(NMHDR* header, LRESULT* result);

private:
    void FillList();
    void InfChgAsListCtrlSelChg();
    void SetText(int row);
    std::vector<CString> GetText() const;
    void EmptyForm();
    void EnableForm(BOOL enable);
    void SetCaptions(bool editing);
    void CancelEdit();
    void IfSave();
    // TRUE when another owner holds the ID-card number (an empty one never counts).
    BOOL isNumExist(const CString& idCard);
    void RefuseDuplicate(const CString& idCard);
    BOOL Add(const std::vector<CString>& values);
    BOOL Modify(const std::vector<CString>& values);
    int SelectedCount() const;
    CString Caption(int id) const;

    CListCtrl m_list;
    std::vector<std::unique_ptr<CWnd>> m_form;  // the 19 values' controls; null for the photo
    CString m_currentOwnerId;
    int m_change = 0;
    int m_changedRow = -1;
};

}  // namespace first
