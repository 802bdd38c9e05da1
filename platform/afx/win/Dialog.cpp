/*
 * Builds dialogs as Qt widgets from resource templates and runs them modally or modeless. DoModal
 * and Create both go through CreateFromTemplate, which makes and scales the controls, binds the
 * window, measures owner-drawn lists and calls OnInitDialog. Enter, Esc and WM_CLOSE turn into
 * WM_COMMAND messages, which the message map takes to OnOK or OnCancel, and these finish in
 * EndDialog. EndDialog leaves its answer in m_result and m_ended, which DoModal reads to decide
 * whether to run at all and what to return.
 */
#include "platform/afx/win/Dialog.h"

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/WndPrivate.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// The dialog window: Enter and Esc become IDOK and IDCANCEL commands to the dialog.
// Enter presses the focused push button, else the default button (IDOK when none is marked).
class DialogWidget : public QDialog {
public:
    DialogWidget(CDialog* owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    // Neither override calls QDialog's own version, so Qt never closes the dialog by itself: it
    // stays open until a handler reaches EndDialog, for instance when OnOK finds invalid data.
    void accept() override { m_owner->SendMessage(WM_COMMAND, IDOK); }
    void reject() override { m_owner->SendMessage(WM_COMMAND, IDCANCEL); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!enter || event->modifiers() != Qt::NoModifier) {
            QDialog::keyPressEvent(event);
            return;
        }
        // A focused push button wins over the default one and gets a real click, so its usual
        // notification path runs.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
            return;
        }
        // If several buttons are marked default, the last one found counts. The window test leaves
        // out buttons that sit in another top-level window below this one.
        int defaultId = IDOK;
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() && button->window() == this)
                defaultId = afxwin::WidgetId(button);
        }
        // A disabled default button swallows Enter. When no control has the ID the command is
        // still sent, with a zero lParam, so a dialog without an OK button can be confirmed too.
        CWnd* button = m_owner->GetDlgItem(defaultId);
        if (button && !button->IsWindowEnabled())
            return;
        m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(defaultId, BN_CLICKED),
                             button ? reinterpret_cast<LPARAM>(button->m_hWnd) : 0);
    }

private:
    CDialog* m_owner;
};

// A template that gives no point size gets 9 points; the family is the application's.
QFont TemplateFont(const DialogTemplate& dialog)
{
    QFont font = QApplication::font();
    font.setPointSize(dialog.fontPointSize > 0 ? dialog.fontPointSize : 9);
    return font;
}

}  // namespace

namespace afxwin {

// The width is the average of the 52 letters, rounded to the nearest pixel: 390 pixels give 390 /
// 26 = 15, and (15 + 1) / 2 = 8 for an average of 7.5.
QSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(letters / 26 + 1) / 2, metrics.height()};
}

void BuildDialog(const DialogTemplate& dialog, QWidget* widget)
{
    const QFont font = TemplateFont(dialog);
    widget->setFont(font);
    const QSize base = DialogBaseUnits(font);
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. Multiplying first keeps the precision: 50 units at a base width of 7 give 350 / 4 =
    // 87 pixels.
    auto px = [&](int units) { return units * base.width() / 4; };
    auto py = [&](int units) { return units * base.height() / 8; };
    widget->setWindowTitle(dialog.caption);
    widget->resize(px(dialog.cx), py(dialog.cy));
    for (const DialogItemTemplate& item : dialog.items) {
        QWidget* control = CreateControlWidget(item.className, item.style, widget);
        SetWidgetId(control, item.id);
        SetWidgetText(control, item.text);
        QRect place(px(item.x), py(item.y), px(item.cx), py(item.cy));
        // A combo box's template height is its drop-down list; closed, it is one line high.
        if (auto* combo = qobject_cast<QComboBox*>(control))
            place.setHeight(std::min(place.height(), combo->sizeHint().height()));
        control->setGeometry(place);
        // A group box goes to the bottom of the stacking order, or it would cover the controls it
        // surrounds and take their mouse clicks.
        if (qobject_cast<QGroupBox*>(control))
            control->lower();
    }
}

}  // namespace afxwin

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

// A template with WS_CHILD makes a page inside its parent; any other a dialog window.
QWidget* CDialog::CreateDialogWidget(QWidget* parent)
{
    if (m_style & WS_CHILD)
        return new QWidget(parent);
    return new DialogWidget(this, parent);
}

BOOL CDialog::CreateFromTemplate(QWidget* parent)
{
    AfxEnsureApplication();
    // A dialog that already has a window is refused; DoModal reports that as -1.
    if (m_hWnd)
        return FALSE;
    const DialogTemplate* dialog = AfxLoadDialogTemplate(m_nIDTemplate);
    if (!dialog)
        return FALSE;
    // The style must be set before CreateDialogWidget, which reads WS_CHILD from it.
    m_style = dialog->style;
    m_exStyle = dialog->exStyle;
    QWidget* widget = CreateDialogWidget(parent);
    widget->setProperty("afxStyle", static_cast<uint>(m_style));
    afxwin::BuildDialog(*dialog, widget);
    m_ownsWidget = true;
    BindWidget(widget, true);
    // Cleared before OnInitDialog runs, so that an EndDialog called in there is still seen by
    // DoModal.
    m_ended = false;
    // Owner-drawn lists ask their dialog for their row height as they are made.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (afxwin::WidgetClass(child->m_hWnd) != "SysListView32" || !(child->GetStyle() & LVS_OWNERDRAWFIXED))
            continue;
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_LISTVIEW;
        measure.CtlID = static_cast<UINT>(child->GetDlgCtrlID());
        // This height, the font's plus 4 pixels, stands unless a WM_MEASUREITEM handler changes
        // it.
        measure.itemHeight = static_cast<UINT>(QFontMetrics(widget->font()).height() + 4);
        SendMessage(WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        CListCtrl::ApplyRowHeight(child->m_hWnd, static_cast<int>(measure.itemHeight));
    }
    if (widget->isWindow() && ((m_style & DS_CENTER) || parent))
        CenterWindow(parent ? FromHandle(parent) : nullptr);
    // TRUE asks for the focus to go to the first usable tab stop; an override that sets the focus
    // itself returns FALSE. The dialog is not shown yet, hence isVisibleTo instead of isVisible.
    if (OnInitDialog()) {
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            if ((child->GetStyle() & WS_TABSTOP) && child->IsWindowEnabled() && child->m_hWnd->isVisibleTo(widget)) {
                child->SetFocus();
                break;
            }
        }
    }
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    AfxEnsureApplication();
    QWidget* parent =
        m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->m_hWnd->window() : QApplication::activeWindow();
    m_result = -1;
    if (!CreateFromTemplate(parent))
        return -1;
    auto* dialog = qobject_cast<QDialog*>(m_hWnd);
    m_modalRunning = true;
    // An EndDialog during OnInitDialog skips the modal loop, and its result is returned.
    if (!m_ended) {
        if (UiSeam::Current())
            RunModalBySeam();
        else if (dialog)
            dialog->exec();
    }
    m_modalRunning = false;
    // The controls are gone when DoModal returns, so callers read the members that OnOK filled
    // through UpdateData.
    DestroyWindow();
    return m_result;
}

// Under the test seam the queued driver plays the operator; with none the dialog is cancelled.
void CDialog::RunModalBySeam()
{
    UiSeam* seam = UiSeam::Current();
    m_hWnd->show();
    UiSeam::ModalShown shown;
    shown.templateId = m_nIDTemplate;
    GetWindowText(shown.caption);
    auto driver = seam->TakeModalDriver(shown);
    const INT_PTR answer = driver ? driver(*this) : IDCANCEL;
    // A result set through EndDialog outranks the driver's return value. The driver's answer, or
    // IDCANCEL without one, is stored directly and runs neither OnOK nor OnCancel.
    if (!m_ended)
        m_result = answer;
    shown.result = m_result;
    // Recorded after the driver has run, so a dialog opened by the driver appears in the list
    // before its outer one.
    seam->modals.push_back(shown);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    // The template is looked up early just to choose the parent: a child page goes into the given
    // window itself, any other dialog belongs to that window's top-level one.
    const DialogTemplate* dialog = AfxLoadDialogTemplate(templateId);
    const bool child = dialog && (dialog->style & WS_CHILD);
    QWidget* parentWidget = parent && parent->m_hWnd ? (child ? parent->m_hWnd : parent->m_hWnd->window()) : nullptr;
    if (!CreateFromTemplate(parentWidget))
        return FALSE;
    if (m_style & WS_VISIBLE)
        m_hWnd->show();
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // Failed validation leaves the dialog open with the operator's input.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (!m_hWnd)
        return;
    // Only done() ends the loop started by exec(). In the other cases the window is just hidden
    // and still exists, so a modeless dialog must be destroyed separately.
    if (auto* dialog = qobject_cast<QDialog*>(m_hWnd); dialog && m_modalRunning && !UiSeam::Current())
        dialog->done(result);
    else
        m_hWnd->hide();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing takes the same path as Esc, so an OnCancel handler can refuse it.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, IDCANCEL);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        control->SetFocus();
}

namespace {
// Moves the focus along the tab chain of the dialog, skipping what cannot take it.
void StepFocus(QWidget* dialog, bool forward)
{
    QWidget* current = QApplication::focusWidget();
    if (!dialog || !current || current->window() != dialog)
        return;
    // Qt's focus chain is a ring, so the walk stops when it comes back to the starting widget, and
    // the focus then stays where it was.
    for (QWidget* next = forward ? current->nextInFocusChain() : current->previousInFocusChain();
         next && next != current; next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(dialog) &&
            next->window() == dialog) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
}  // namespace

void CDialog::NextDlgCtrl() const
{
    StepFocus(m_hWnd, true);
}
void CDialog::PrevDlgCtrl() const
{
    StepFocus(m_hWnd, false);
}

void CDialog::SetDefID(UINT id)
{
    // Each push button among the direct children is set or cleared, which leaves one default for
    // DialogWidget's Enter handling to find.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (auto* button = qobject_cast<QPushButton*>(child->m_hWnd))
            button->setDefault(static_cast<UINT>(child->GetDlgCtrlID()) == id);
    }
}
