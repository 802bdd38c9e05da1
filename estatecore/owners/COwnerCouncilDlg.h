#pragma once
// The register of council officers: persons of their own with number, duty,
// work unit, telephone and term dates, beside the form of one officer.

#include "estatecore/owners/CListEditDlg.h"
#include "platform/afx/win/Controls.h"

#include <vector>

namespace first {

class COwnerCouncilDlg : public CListEditDlg {
public:
    explicit COwnerCouncilDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnDelButton();
    afx_msg void OnItemchangedOwnerinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickOwnerinfList(NMHDR* header, LRESULT* result);

private:
    void FillCombo(CComboBox* combo, const char* enumeration);
    void StartEntry() override;
    void ShowRow(int row) override;
    std::vector<CString> GetText() const;
    void SaveForm() override;
    // The refusal of a number another officer has, or an empty notice.
    Notice NumberTaken(const CString& number);
};

}  // namespace first
