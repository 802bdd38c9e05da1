#pragma once
// The information hub of one room: its room, owner, residents, company and
// clone pages on one rectangle, the first four saved together, and the buttons that open the room's
// charges, readings, deposits, owner change and collection.

#include "estatecore/core/Notice.h"
#include "estatecore/estate/CCloneDlg.h"
#include "estatecore/estate/CRoomInfoDlg.h"
#include "estatecore/owners/CCompanyInfoDlg.h"
#include "estatecore/owners/COwnerInfoDlg.h"
#include "estatecore/owners/CUserInfoDlg.h"
#include "estatecore/owners/RoomHubWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

struct RoomContext;

class CInfoDlg : public CDialog {
public:
    explicit CInfoDlg(CWnd* parent = nullptr);

    // The room (kind 1 "商用", 2 "商铺用", else 0) and whether it is being added;
    // the pages receive it and load it once their windows exist.
    void SetRoomNum(CString num, UINT kind, int newRoom);
    CString GetRoomNum() const { return m_num; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    first::CCloneDlg m_clonePage;
    CUserInfoDlg m_residentPage;
    COwnerInfoDlg m_ownerPage;
    CRoomInfoDlg m_roomPage;
    CCompanyInfoDlg m_companyPage;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnRoominfoButton();
    afx_msg void OnOwnerinfoButton();
    afx_msg void OnResidentButton();
    afx_msg void OnCloneButton();
    afx_msg void OnSaveButton();
    afx_msg void OnChargeitemButton();
    afx_msg void OnChangownerButton();
    afx_msg void OnBackpayButton();
    afx_msg void OnVaryButton();
    afx_msg void OnChargeButton();
    afx_msg void OnCloseButton();
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    BOOL HavePopedom(const CString& name);
    // Shows one page and hides the others; null hides them all.
    void ShowPage(CWnd* page);
    void PlacePages();
    // The forms of the pages; a new room's pages first take the number the
    // room page gives it.
    RoomHub Forms();
    BOOL OpenForRoom(const char* className, const CString& roomId = CString());

    CString m_num;
    int m_newRoom = 0;
    UINT m_kind = 0;
    bool m_pagesMade = false;
};

// Runs the hub for the room of the tiles (the opener of "CInfoDlg").
BOOL RunInfoDlg(const RoomContext& room);
