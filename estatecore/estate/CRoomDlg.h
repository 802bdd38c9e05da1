/*
 * Declares what sets rooms apart from other list-and-form dialogs; the base runs the cycle and
 * calls these overrides. m_strPID must hold the cell's id before the dialog opens, since the
 * queries depend on it.
 */
#pragma once
// The rooms of one cell (ROOM) as a list-and-form dialog.

#include "estatecore/estate/CListFormDlg.h"

namespace first {

class CRoomDlg : public CListFormDlg {
public:
    explicit CRoomDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // Combined with the typed name to make the room number.
    CString m_strCellNum;  // read when the dialog opens

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickRoomList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedRoomList(NMHDR* header, LRESULT* result);
    afx_msg void OnUpdateNameEdit();
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    CString DuplicateMessage(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
    Notice CheckBeforeWrite(const CStringArray& values) override;
    void NormalizeValues(CStringArray& values) const override;
    CStringArray StoredValues(const CStringArray& values) const override;
    std::vector<CString> AfterUpdate(const CString& oldNumber, const CStringArray& stored) const override;
    // Column 0 is the number, whereas the key is the name, so AfterUpdate receives the old number.
    int LocatorColumn() const override { return 0; }

private:
    CString RoomId(const CString& number) const;
};

}  // namespace first
