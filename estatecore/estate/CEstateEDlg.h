#pragma once
// The estate editor: adds an estate of a kind ("小区", "商务楼", "商铺", ...)
// or changes one.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

#include <vector>

class CEstateEDlg : public CDialog {
public:
    explicit CEstateEDlg(CWnd* parent = nullptr);

    // mode 1 changes the estate with the id, 0 adds one; the kind word is the
    // window title and decides the estate's TYPE.
    void SetModify(int mode, CString estateId, CString kind);
    CString GetID() const { return m_strID; }
    CString GetName() const { return m_strName; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The TYPE an estate of the kind word is stored with.
    static CString TypeOfKind(const CString& kind);

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSaveButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

private:
    BOOL Refuse(const CString& text);
    // The number's own checks; FALSE after telling the refusal.
    BOOL CheckNumber(const CString& number);
    // A new estate's number and name unused: the refusal, or an empty notice.
    Notice TakenRefusal(const std::vector<CString>& values);
    // The statement that adds the form as a new estate.
    CString InsertStatement(const std::vector<CString>& values, const CString& id) const;
    // Changes the estate while it is as it was read.
    Notice Update(std::vector<CString> values);
    CDateTimeCtrl& Picker(int id);

    CString m_strID;
    CString m_strName;
    int m_nMode = 0;
    CString m_strKind = "小区";
    ListedRow m_stored;  // the estate changed, as read at opening
    CEdit m_edits[14];   // the form's edits, bound so that the edit guards see them
};
