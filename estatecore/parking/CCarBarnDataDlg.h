#pragma once
// The page of one car space's own data (CARBARN): park number and own
// number, name, charge switch, position, area, type, remark and tile colour.
// The car-space information sheet holds it and saves it in the sheet's own
// transaction (Validate, then Form for the write, then Saved).

#include "estatecore/core/Notice.h"
#include "estatecore/parking/CarSpaceWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"

#include <vector>

class CCarBarnDataDlg : public CDialog {
public:
    explicit CCarBarnDataDlg(CWnd* parent = nullptr);

    // The car space's full number; use kind 0 "自用", 1 "商用", 2 "商铺用"; a
    // non-zero flag for a car space not saved yet.
    void SetCarBarn(CString num, int kind, int newFlag);
    // Checks the typed texts; FALSE after telling the refusal. Reads nothing.
    BOOL Validate();
    // The form's values for SaveCarSpaceData and SaveCarSpace.
    CarSpaceData Form() const;
    // The form was written and committed: the car space has its number and exists.
    void Saved();
    // Checks and writes the form alone, in one transaction; FALSE, the
    // operator told, when a check or the database refused it.
    BOOL Save();
    CString GetCarBarnNum() const { return m_strNum; }
    // The full number the form gives the car space.
    CString GetPendingNum() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

    CString m_strColor = "0,255,0";

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnColorButton();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKillfocusArea();

private:
    void ShowCarBarn();
    void PaintSwatch();
    CString m_strNum;
    CString m_strID;
    int m_nKind = 0;
    int m_nNew = 0;
    // The car space's written columns as loaded or last saved (CarSpaceWritten).
    std::vector<CString> m_stored;
    CBrush m_swatch;
};
