#pragma once
// The editors of the rows below an estate that the tree adds without the
// full building or cell forms: CFloorsDlg for a building of a commercial
// estate or a park group, CFloorDlg for a floor (cell) of such a building or
// a park of a park group.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

#include <vector>

// What both editors share: the number prefix shown in 19013, the own number
// 4001, name 3006, remark 3015, save 3147 and close 3003.
class CStructureRowDlg : public CDialog {
public:
    CStructureRowDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

    // The parent's id and the row's id (empty: add a row).
    void SetInfo(CString parentId, CString rowId);
    // 1: a park group (CFloorsDlg) or a park (CFloorDlg); else a building or a cell.
    void SetType(int kind) { m_nKind = kind; }
    CString GetID() const { return m_strID; }
    CString GetName() const { return m_strName; }

    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSaveButton();
    afx_msg virtual void OnCloseButton();

    // The texts of the form's count edit and the refusal for it when empty.
    virtual int CountId() const = 0;
    virtual CString CountRequired() const = 0;
    virtual CString Table() const = 0;
    // The statement adding the form as the row with the id.
    virtual CString InsertStatement(const CString& id, const CString& own, const CString& num) = 0;
    // The columns a change writes, the name first, and the form's values for them.
    virtual RegisterTable Written() const = 0;
    virtual std::vector<CString> WrittenValues(const CString& own, const CString& num) = 0;
    // What the save does after its statement in the same transaction.
    virtual void AfterSave(const CString& id) { (void)id; }
    // Called after a successful save, before the window ends.
    virtual void Saved() {}
    void LimitEdits();
    // The row changed, as stored: read before the form shows it.
    void ReadStored();
    // The form complete and its full number unused: the refusal, or an empty notice.
    Notice Refusal();

    CString m_strID;
    CString m_strPID;
    CString m_strName;
    CString m_strPrefix;
    int m_nKind = 0;
    CEdit m_edits[4];  // own number, name, count 4005, remark
    ListedRow m_stored;

private:
    // Changes the row while it is as it was read, after the check.
    Notice Update(const CString& own, const CString& num);
};

class CFloorsDlg : public CStructureRowDlg {
public:
    explicit CFloorsDlg(CWnd* parent = nullptr) : CStructureRowDlg(8001, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // 1 when the last save changed the count of floors or parks shown at opening.
    int GetChangeState() const { return m_nChange; }

protected:
    void OnCloseButton() override;
    int CountId() const override { return 4003; }
    CString CountRequired() const override;
    CString Table() const override { return m_nKind == 1 ? "parks" : "building"; }
    CString InsertStatement(const CString& id, const CString& own, const CString& num) override;
    RegisterTable Written() const override;
    std::vector<CString> WrittenValues(const CString& own, const CString& num) override;
    void AfterSave(const CString& id) override;
    void Saved() override;

private:
    int m_nChange = 0;
    CString m_strOpeningCount;
    CEdit m_count;  // 4003: floors or parks
};

class CFloorDlg : public CStructureRowDlg {
public:
    explicit CFloorDlg(CWnd* parent = nullptr) : CStructureRowDlg(19013, parent) {}

    BOOL OnInitDialog() override;

protected:
    int CountId() const override { return 4005; }
    CString CountRequired() const override { return m_nKind == 1 ? "车位数不能为空。" : "房间数不能为空。"; }
    CString Table() const override { return m_nKind == 1 ? "park" : "cell"; }
    CString InsertStatement(const CString& id, const CString& own, const CString& num) override;
    RegisterTable Written() const override;
    std::vector<CString> WrittenValues(const CString& own, const CString& num) override;
    void AfterSave(const CString& id) override;
};
