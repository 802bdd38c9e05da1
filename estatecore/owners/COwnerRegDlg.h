#pragma once
// The owner registration: the rooms of one cell with their owners, edited
// row by row in a form and saved for the whole cell at once; also the owner
// picker of the owner page, the council members and the parking dialogs.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/owners/CEstateCombos.h"
#include "estatecore/owners/OwnerWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <memory>
#include <optional>
#include <vector>

class COwnerRegDlg : public CBusinessDlg {
public:
    explicit COwnerRegDlg(CWnd* parent = nullptr);

    void SetSelectOwnerID(CString id)
    {
        m_currentOwnerId = id;
        m_picker = true;
    }
    CString GetSelectOwnerID() const { return m_currentOwnerId; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnFindButton();
    afx_msg void OnCloseButton();
    afx_msg void OnSave();
    afx_msg void OnSelchangeEstateCombo();
    afx_msg void OnSelchangeBudingCombo();
    afx_msg void OnClickOwnerinfoList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedOwnerinfoList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkOwnerinfoList(NMHDR* header, LRESULT* result);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnFindOwnerButton();
    afx_msg void OnLastButton();
    afx_msg void OnNextButton();
    afx_msg void OnCancelButton();

private:
    // A room of the list: its owner id, whether a company holds it (the row
    // then shows the company and is not registered here), and what the save
    // may write over: the room's holder and its owner's row as read.
    struct RoomRow {
        CString ownerId;
        bool company = false;
        CString listedHolder;
        std::optional<RegisteredOwner> listed;
    };

    void SetSelectInfo();
    void FillListCtrl();
    void SetListCtrl(int row, const CString& ownerId);
    void SetCtrlText();
    void SetListCtrlText(int row);
    void SetEnable(BOOL enable);
    void EnableButtons();
    void MoveTo(int row);
    // Registers the owner of every named row of the list that differs from
    // what was read; FALSE, the operator told, when refused or the database
    // failed.
    BOOL SaveRows();
    void CloseForm();
    bool CurrentIsCompany() const;
    // The form's values in list column order 1 to 18.
    CString FormValue(size_t field) const;

    CEstateCombos m_combos;
    CComboBox m_estate, m_building, m_cell;
    CListCtrlEx m_list;
    CButton m_find, m_save, m_cancel, m_close, m_last, m_next, m_findOwner;
    CStatic m_group;
    std::vector<std::unique_ptr<CWnd>> m_form;  // the 18 form controls in column order
    std::vector<RoomRow> m_rows;

    CString m_cellId;
    int m_currentRow = -1;
    CString m_currentOwnerId;
    int m_editing = 0;
    bool m_picker = false;
};
