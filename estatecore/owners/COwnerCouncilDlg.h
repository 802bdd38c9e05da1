#pragma once
// The register of council officers: persons of their own with number, duty,
// work unit, telephone and term dates, beside the form of one officer.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

#include <memory>
#include <vector>

namespace first {

class COwnerCouncilDlg : public CBusinessDlg {
public:
    explicit COwnerCouncilDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAddButton();
    afx_msg void OnDelButton();
    afx_msg void OnEditButton();
    afx_msg void OnItemchangedOwnerinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickOwnerinfList(NMHDR* header, LRESULT* result);

private:
    void FillCombo(CComboBox* combo, const char* enumeration);
    void ShowSelectedRow();
    void SetText(int row);
    std::vector<CString> GetText() const;
    void EnableForm(BOOL enable);
    void SetCaptions(bool editing);
    void CancelEdit();
    void IfSave();
    BOOL NumberTaken(const CString& number);
    BOOL Write(const CString& sql);
    int SelectedCount() const;
    CString Caption(int id) const;

    CListCtrl m_list;
    std::vector<std::unique_ptr<CWnd>> m_form;  // the 11 values' controls
    int m_change = 0;
    int m_changedRow = -1;
};

}  // namespace first
