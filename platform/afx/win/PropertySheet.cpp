/*
 * Builds a dialog around a stack of pages and runs it by commands: the buttons, and Escape through
 * SheetWidget, send WM_COMMAND to the sheet, and OnCommand turns the id into moving, applying,
 * finishing or cancelling. Wizard mode and the Apply flag are read in CreateFromTemplate, so they
 * must be set before it. A page's window is made when the page is first shown, and Apply and
 * Cancel pass over pages that have none. SetActivePage does not ask the page being left, so
 * callers run its OnKillActive first.
 */
#include "platform/afx/win/PropertySheet.h"

#include "platform/afx/win/Resources.h"
#include "platform/afx/win/WndPrivate.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The sheet's buttons carry command ids; their clicks come to the sheet as commands.
const struct {
    int which;
    int id;
    const char* text;
} kButtons[] = {
    {PSBTN_BACK, ID_WIZBACK, "< 上一步(&B)"}, {PSBTN_NEXT, ID_WIZNEXT, "下一步(&N) >"},
    {PSBTN_FINISH, ID_WIZFINISH, "完成"},     {PSBTN_OK, IDOK, "确定"},
    {PSBTN_CANCEL, IDCANCEL, "取消"},         {PSBTN_APPLYNOW, 0x3021, "应用(&A)"},
};

class SheetWidget : public QDialog {
public:
    SheetWidget(CPropertySheet* owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    // Does nothing, since ending the sheet is EndDialog's job and QDialog would otherwise close on
    // its own.
    void accept() override {}
    void reject() override { m_owner->SendMessage(WM_COMMAND, IDCANCEL); }

private:
    CPropertySheet* m_owner;
};

}  // namespace

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}

QWidget* CPropertyPage::CreateDialogWidget(QWidget* parent)
{
    // A page sits inside the sheet's stack, so it is a plain child widget and not a dialog.
    return new QWidget(parent);
}

CString CPropertyPage::GetCaption() const
{
    if (m_captionId)
        return AfxLoadString(m_captionId);
    const DialogTemplate* dialog = AfxLoadDialogTemplate(m_nIDTemplate);
    return dialog ? CString(dialog->caption) : CString();
}

CPropertySheet::CPropertySheet(const CString& caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_caption(caption), m_selectPage(selectPage)
{
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // The sheet stores the bare pointer and does not delete the page, so the page must outlive it.
    page->m_sheet = this;
    m_pages.push_back(page);
    if (m_tabs)
        m_tabs->addTab(page->GetCaption().toQString());
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    m_pages[static_cast<size_t>(index)]->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    for (int index = 0; index < GetPageCount(); ++index) {
        if (m_pages[static_cast<size_t>(index)] == page)
            return index;
    }
    return -1;
}

BOOL CPropertySheet::CreateFromTemplate(QWidget* parent)
{
    AfxEnsureApplication();
    if (m_hWnd || m_pages.empty())
        return FALSE;
    auto* sheet = new SheetWidget(this, parent);
    sheet->setWindowTitle(m_caption.toQString());
    auto* layout = new QVBoxLayout(sheet);
    if (!m_wizard) {
        m_tabs = new QTabBar(sheet);
        for (CPropertyPage* page : m_pages)
            m_tabs->addTab(page->GetCaption().toQString());
        layout->addWidget(m_tabs);
        QObject::connect(m_tabs, &QTabBar::tabBarClicked, sheet, [this](int index) {
            if (index != m_active && (!GetActivePage() || GetActivePage()->OnKillActive()))
                SetActivePage(index);
        });
    }
    m_stack = new QStackedWidget(sheet);
    layout->addWidget(m_stack, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const auto& button : kButtons) {
        // A wizard gets Back (0), Next (1), Finish (2) and Cancel (5); a tabbed sheet gets OK (3),
        // Cancel (5) and, unless PSH_NOAPPLYNOW is set, Apply (4).
        const bool shown = m_wizard ? (button.which <= PSBTN_FINISH || button.which == PSBTN_CANCEL)
                                    : (button.which >= PSBTN_OK &&
                                       !(button.which == PSBTN_APPLYNOW && (m_psh.dwFlags & PSH_NOAPPLYNOW)));
        if (!shown)
            continue;
        auto* push = new QPushButton(QString::fromUtf8(button.text), sheet);
        // Push buttons in a dialog are auto-default, which would let Enter in a page press one of
        // them.
        push->setAutoDefault(false);
        push->setProperty("afxSheetButton", button.which);
        const int id = button.id;
        QObject::connect(push, &QPushButton::clicked, sheet,
                         [this, id] { SendMessage(WM_COMMAND, static_cast<WPARAM>(id)); });
        row->addWidget(push);
    }
    layout->addLayout(row);
    m_ownsWidget = true;
    BindWidget(sheet, true);
    m_ended = false;
    m_active = -1;
    // Comes before the first page is activated, so that the page's OnSetActive can choose other
    // buttons.
    if (m_wizard)
        SetWizardButtons(PSWIZB_NEXT);
    // A start index out of range falls back to page 0: with 3 pages, 5 opens the first.
    if (!SetActivePage(static_cast<int>(m_selectPage < m_pages.size() ? m_selectPage : 0))) {
        DestroyWindow();
        return FALSE;
    }
    sheet->adjustSize();
    if (parent)
        CenterWindow(FromHandle(parent));
    return TRUE;
}

BOOL CPropertySheet::CreatePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return FALSE;
    if (page->m_hWnd)
        return TRUE;
    auto* holder = new QWidget;
    // Pages are made in the order they are visited, so the stack position can differ from the page
    // index: page 2 made first lands at position 0. SetActivePage therefore selects by widget.
    m_stack->insertWidget(index, holder);
    if (!page->CreateFromTemplate(holder))
        return FALSE;
    holder->setMinimumSize(page->m_hWnd->size());
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!m_stack || !CreatePage(index))
        return FALSE;
    CPropertyPage* page = GetPage(index);
    // Set before OnSetActive, so the page already finds itself active when it asks the sheet.
    m_active = index;
    m_stack->setCurrentWidget(page->m_hWnd->parentWidget());
    if (m_tabs)
        m_tabs->setCurrentIndex(index);
    page->OnSetActive();
    return TRUE;
}

QAbstractButton* CPropertySheet::Button(int which) const
{
    if (!m_hWnd)
        return nullptr;
    for (auto* button : m_hWnd->findChildren<QPushButton*>()) {
        // The search also finds push buttons inside the pages. Those lack the property, and
        // without isValid their missing value would read as 0, which is PSBTN_BACK.
        if (button->property("afxSheetButton").isValid() && button->property("afxSheetButton").toInt() == which)
            return button;
    }
    return nullptr;
}

void CPropertySheet::SetWizardButtons(DWORD flags)
{
    // Finish takes the place of Next: PSWIZB_BACK | PSWIZB_FINISH (5) enables Back, hides Next and
    // shows Finish enabled, while PSWIZB_DISABLEDFINISH alone shows it greyed.
    if (QAbstractButton* back = Button(PSBTN_BACK))
        back->setEnabled(flags & PSWIZB_BACK);
    if (QAbstractButton* next = Button(PSBTN_NEXT))
        next->setVisible(!(flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH))), next->setEnabled(flags & PSWIZB_NEXT);
    if (QAbstractButton* finish = Button(PSBTN_FINISH)) {
        finish->setVisible(flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH));
        finish->setEnabled(flags & PSWIZB_FINISH);
    }
}

void CPropertySheet::SetTitle(const CString& title)
{
    m_caption = title;
    if (m_hWnd)
        m_hWnd->setWindowTitle(title.toQString());
}

void CPropertySheet::SetFinishText(const CString& text)
{
    if (QAbstractButton* finish = Button(PSBTN_FINISH))
        finish->setText(text.toQString());
}

BOOL CPropertySheet::PressButton(int button)
{
    QAbstractButton* push = Button(button);
    if (!push || !push->isEnabled() || push->isHidden())
        return FALSE;
    push->click();
    return TRUE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_WIZNEXT: Next(true); return TRUE;
    case ID_WIZBACK: Next(false); return TRUE;
    case ID_WIZFINISH: Finish(); return TRUE;
    case IDOK:
        Apply();
        if (!m_ended)
            EndDialog(IDOK);
        return TRUE;
    case 0x3021: Apply(); return TRUE;
    case IDCANCEL: Cancel(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

// A page's answer picks the next page: 0 the neighbour, -1 none, else a template id.
void CPropertySheet::Next(bool forward)
{
    CPropertyPage* page = GetActivePage();
    if (!page)
        return;
    // The page's own answer comes first; only if it allows the move is OnKillActive asked, which
    // by default reads the controls through UpdateData.
    const LRESULT answer = forward ? page->OnWizardNext() : page->OnWizardBack();
    if (answer == -1 || !page->OnKillActive())
        return;
    int target = m_active + (forward ? 1 : -1);
    if (answer != 0) {
        // An id that no page has leaves -1, and the sheet stays where it is.
        target = -1;
        for (int index = 0; index < GetPageCount(); ++index) {
            if (static_cast<LRESULT>(GetPage(index)->m_nIDTemplate) == answer)
                target = index;
        }
    }
    if (target >= 0 && target < GetPageCount())
        SetActivePage(target);
}

void CPropertySheet::Finish()
{
    CPropertyPage* page = GetActivePage();
    // OnKillActive runs before OnWizardFinish, so by default the controls are read first; a
    // refusal from either keeps the sheet open.
    if (page && page->OnKillActive() && page->OnWizardFinish())
        EndDialog(ID_WIZFINISH);
}

void CPropertySheet::Apply()
{
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages) {
        // The first refusal stops the round; pages applied before it stay applied.
        if (page->m_hWnd && !page->OnApply())
            return;
    }
}

void CPropertySheet::Cancel()
{
    // Pages are told but cannot object.
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd)
            page->OnCancel();
    }
    EndDialog(IDCANCEL);
}
