#pragma once
// The cell editor: adds a cell under a building or changes one.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

#include <functional>

class CCellEDlg : public CDialog {
public:
    explicit CCellEDlg(CWnd* parent = nullptr);

    // An empty cell id adds a cell under the building; a cell id changes that cell.
    void SetInfo(CString cellId, CString buildingId);
    // The cell id: the new one after an add was saved, empty when none was.
    CString GetID() const { return m_strID; }
    CString GetName() const { return m_strName; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSaveButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnKillfocusBegnumEdit();
    afx_msg void OnUpdateNameEdit() {}

private:
    CString Text(int id) const;
    // The full number unused, and kept while the cell has rooms: the
    // refusal, or an empty notice.
    Notice Refusal();
    // Changes the cell while it is as it was read, after the check.
    Notice Update(const std::function<Notice()>& check);
    // Adds the form as the cell with the id; it becomes the operator's.
    void Insert(const CString& id);

    CString m_strID;
    CString m_strName;
    CString m_strBuildingID;
    ListedRow m_stored;  // the cell changed, as read at opening
    CEdit m_edits[6];
    CComboBox m_type;
};
