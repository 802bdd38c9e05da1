#pragma once
// CDialog: a dialog built from its template in the resource library, run
// modally (DoModal) or modeless (Create), with data exchange to its members.

#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/Wnd.h"

struct DialogTemplate;

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog until EndDialog; returns its result, -1 when it cannot be made.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless (shown when its template says WS_VISIBLE).
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    UINT GetTemplateId() const { return m_nIDTemplate; }
    BOOL IsModalRunning() const { return m_modalRunning ? TRUE : FALSE; }

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    friend class CPropertySheet;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The widget of the dialog window; a property page makes a plain child widget.
    virtual QWidget* CreateDialogWidget(QWidget* parent);
    // Makes the window with its controls (from the template) and initialises it.
    virtual BOOL CreateFromTemplate(QWidget* parent);
    bool m_ended = false;
    INT_PTR m_result = 0;
    DECLARE_MESSAGE_MAP()

private:
    void RunModalBySeam();

    bool m_modalRunning = false;
};

namespace afxwin {
// Dialog units to pixels for the font of a template.
QSize DialogBaseUnits(const QFont& font);
// Builds the template's controls on the widget, scaled by the font's base units.
void BuildDialog(const DialogTemplate& dialog, QWidget* widget);
}  // namespace afxwin
