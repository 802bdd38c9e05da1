#pragma once
// Property sheets: pages made from their templates, shown as tabs with OK,
// Cancel and Apply, or in wizard mode one after the other with Back, Next and Finish.

#include "platform/afx/win/Dialog.h"

#include <vector>

class QAbstractButton;
class QStackedWidget;
class QTabBar;

constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int ID_WIZBACK = 0x3023;
constexpr int ID_WIZNEXT = 0x3024;
constexpr int ID_WIZFINISH = 0x3025;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_WIZARD = 0x0020;

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    virtual BOOL OnSetActive() { return TRUE; }
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // 0 goes to the next page, -1 stays, any other value is the template id of the page to go to.
    virtual LRESULT OnWizardNext() { return 0; }
    virtual LRESULT OnWizardBack() { return 0; }
    virtual BOOL OnWizardFinish() { return TRUE; }
    virtual BOOL OnApply() { return TRUE; }
    void OnOK() override {}
    void OnCancel() override {}
    void SetModified(BOOL changed = TRUE) { m_modified = changed; }
    CPropertySheet* GetSheet() const { return m_sheet; }
    CString GetCaption() const;

protected:
    QWidget* CreateDialogWidget(QWidget* parent) override;

private:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
    UINT m_captionId;
    BOOL m_modified = FALSE;
};

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(const CString& caption = CString(), CWnd* parent = nullptr, UINT selectPage = 0);

    struct {
        DWORD dwFlags = 0;
    } m_psh;

    void AddPage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    int GetPageIndex(CPropertyPage* page) const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    void SetWizardMode() { m_wizard = true; }
    BOOL IsWizard() const { return m_wizard ? TRUE : FALSE; }
    void SetWizardButtons(DWORD flags);
    void SetTitle(const CString& title);
    void SetFinishText(const CString& text);
    // Presses a button of the sheet as the operator does (PSBTN_NEXT, PSBTN_FINISH, ...).
    BOOL PressButton(int button);

protected:
    BOOL CreateFromTemplate(QWidget* parent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    QAbstractButton* Button(int which) const;
    void Next(bool forward);
    void Finish();
    void Apply();
    void Cancel();
    BOOL CreatePage(int index);

    std::vector<CPropertyPage*> m_pages;
    CString m_caption;
    int m_active = -1;
    UINT m_selectPage;
    bool m_wizard = false;
    QStackedWidget* m_stack = nullptr;
    QTabBar* m_tabs = nullptr;
};
