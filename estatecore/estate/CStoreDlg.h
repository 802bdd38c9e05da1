#pragma once
// The shops of an estate (STORE), and below it the stalls (STALL): two
// list-and-form dialogs with a charge switch.

#include "estatecore/estate/CListFormDlg.h"

#include <utility>

namespace first {

// The shared part of the shop and stall lists: the key is the number in list
// column 0, rows are deleted one statement each, and choosing "否" in the
// charge combo box disables the charging method and standard.
class CChargedPlaceDlg : public CListFormDlg {
public:
    CChargedPlaceDlg(UINT templateId, ListFormLayout layout, CWnd* parent)
        : CListFormDlg(templateId, std::move(layout), parent)
    {
    }

    afx_msg void OnSelchangeIschargeCombo();

protected:
    DECLARE_MESSAGE_MAP()

protected:
    void OnDelButton() override;
    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
};

class CStoreDlg : public CChargedPlaceDlg {
public:
    explicit CStoreDlg(CWnd* parent = nullptr);

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickStoreList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedStoreList(NMHDR* header, LRESULT* result);
};

class CStallDlg : public CChargedPlaceDlg {
public:
    explicit CStallDlg(CWnd* parent = nullptr);

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickStallList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedStallList(NMHDR* header, LRESULT* result);
};

}  // namespace first
