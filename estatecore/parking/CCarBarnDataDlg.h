#pragma once
// The page of one car space's own data (CARBARN): park number and own
// number, name, charge switch, position, area, type, remark and tile colour.
// The car-space information sheet holds it and saves it in the sheet's own
// transaction (Validate, Refusal and SaveStatement, then Saved).

#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"

class CCarBarnDataDlg : public CDialog {
public:
    explicit CCarBarnDataDlg(CWnd* parent = nullptr);

    // The car space's full number; use kind 0 "自用", 1 "商用", 2 "商铺用"; a
    // non-zero flag for a car space not saved yet.
    void SetCarBarn(CString num, int kind, int newFlag);
    // Checks the typed texts; FALSE after telling the refusal. Reads nothing.
    BOOL Validate();
    // The checks against the account set that decide the save, to be made in
    // the transaction that writes: the refusal, or an empty notice.
    Notice Refusal() const;
    // The statement that writes the form.
    CString SaveStatement() const;
    // The statement ran and was committed: the car space has its number and exists.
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
    // The park the park number names.
    CString ParkId() const;

    CString m_strNum;
    CString m_strID;
    int m_nKind = 0;
    int m_nNew = 0;
    CBrush m_swatch;
};
