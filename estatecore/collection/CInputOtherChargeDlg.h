#pragma once
// One-off charges of a room: entered, changed and deleted in a form beside
// the list of the room's unpaid ones, and collected all at once with a
// receipt offered afterwards.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

struct RoomContext;

class CInputOtherChargeDlg : public CBusinessDlg {
public:
    explicit CInputOtherChargeDlg(CWnd* parent = nullptr);

    void SetRoomID(const CString& room) { m_strRoomID = room; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The receipt query of the room's one-off charges collected at that time.
    CString GetSql(const CString& chargeTime) const;

    CListCtrlEx m_list;
    CComboBox m_names;
    CDateTimeCtrl m_date;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnFindButton();
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnNewOrSave();
    afx_msg void OnModifyOrCancel();
    afx_msg void OnDeleteButton();
    afx_msg void OnCollectButton();
    afx_msg void OnKillfocusAmount();
    afx_msg void OnCloseRequest();
    afx_msg void OnClose();

private:
    void FillNames();
    void LoadList();
    void ShowTotal();
    void SetEditing(BOOL editing);
    void ClearForm();
    // Saves the form as a new or changed charge; FALSE when refused or not written.
    BOOL SaveForm();
    // Ends the editing and reads the list again, after a write was refused
    // because another desk collected or deleted a listed charge meanwhile.
    void Reload();
    // Resolves a change being entered before another action: FALSE when the
    // operator chose to save and the save failed, so the action stops.
    BOOL ResolvePending();
    BOOL Editing() const;
    // Writes the collection of every listed charge, collected at chargeTime,
    // which becomes the time written; the failure to show, or empty.
    Notice Collect(CString& chargeTime);
    CString Field(int id) const;
    // The row's name, amount, date and remark as listed.
    std::vector<CString> Listed(int row) const;

    CString m_strRoomID;
    int m_row = -1;
    double m_editedAmount = 0;
    double m_total = 0;
    std::vector<CString> m_ids;
};

// Runs the dialog for the room of a tile or a hub.
BOOL RunInputOtherChargeDlg(const RoomContext& room);
