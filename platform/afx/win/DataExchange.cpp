/*
 * Moves values between a dialog's controls and its member variables, in the direction set by
 * m_bSaveAndValidate: TRUE reads the controls, FALSE fills them. Each function finds its control
 * through PrepareCtrl, which also remembers it as the target for Fail. After a failure the value
 * exchanges and the length check return at once, so members exchanged earlier keep their new
 * values and later ones stay untouched. Call order therefore matters, and a length check belongs
 * right after the exchange of the control it limits.
 */
#include "platform/afx/win/DataExchange.h"

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/Wnd.h"

#include <QLocale>

// A missing control marks the exchange failed but leaves m_lastControl at the control found before
// it.
CWnd* CDataExchange::PrepareCtrl(int id)
{
    CWnd* control = m_pDlgWnd->GetDlgItem(id);
    if (control)
        m_lastControl = control;
    else
        m_failed = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    m_failed = TRUE;
    if (m_lastControl) {
        m_lastControl->SetFocus();
        // In an edit box the whole text is selected, so the operator's next typing replaces the
        // rejected entry.
        if (auto* edit = dynamic_cast<CEdit*>(m_lastControl))
            edit->SetSel(0, -1);
    }
}

namespace {

// Reads or writes a control's text; returns FALSE when the exchange has failed already.
bool ExchangeText(CDataExchange* dx, int id, CString& text)
{
    if (dx->Failed())
        return false;
    CWnd* control = dx->PrepareCtrl(id);
    if (!control)
        return false;
    if (dx->m_bSaveAndValidate)
        control->GetWindowText(text);
    else
        control->SetWindowText(text);
    return true;
}

// Shared by the integer overloads; parse supplies the conversion for the member's type. The member
// is assigned only after a successful parse, so rejected input leaves it unchanged.
template <class Number, class Parse>
void ExchangeNumber(CDataExchange* dx, int id, Number& value, Parse parse, const char* prompt)
{
    CString text;
    if (!dx->m_bSaveAndValidate)
        text = QString::number(value);
    // When filling controls the work ends here, as the text has been written and there is nothing
    // to parse.
    if (!ExchangeText(dx, id, text) || !dx->m_bSaveAndValidate)
        return;
    bool ok = false;
    const QString trimmed = text.toQString().trimmed();
    const Number parsed = parse(trimmed, &ok);
    // " 42 " is trimmed and gives 42, while an empty box, "4x" or a number too large for the type
    // ends up here.
    if (!ok) {
        AfxMessageBox(CString(prompt), MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    value = parsed;
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // A control that already has a window is skipped, so repeated exchanges bind it only once.
    if (control.m_hWnd)
        return;
    CWnd* item = dx->PrepareCtrl(id);
    if (item)
        control.SubclassWindow(item->m_hWnd);
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    ExchangeText(dx, id, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeNumber(
        dx, id, value, [](const QString& t, bool* ok) { return t.toInt(ok); }, "请输入一个整数。");
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    ExchangeNumber(
        dx, id, value, [](const QString& t, bool* ok) { return t.toUInt(ok); }, "请输入一个正整数。");
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    ExchangeNumber(
        dx, id, value, [](const QString& t, bool* ok) { return t.toLong(ok); }, "请输入一个整数。");
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    CString text;
    // Fifteen significant digits keep 1234567.0 as "1234567"; the default of six would show
    // "1.23457e+06".
    if (!dx->m_bSaveAndValidate)
        text = QString::number(value, 'g', 15);
    if (!ExchangeText(dx, id, text) || !dx->m_bSaveAndValidate)
        return;
    bool ok = false;
    const double parsed = text.toQString().trimmed().toDouble(&ok);
    if (!ok) {
        AfxMessageBox(CString("请输入一个数字。"), MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    value = parsed;
}

void DDX_Text(CDataExchange* dx, int id, float& value)
{
    // Goes through the double overload; if that fails, wide still holds the old value, which is
    // then stored back unchanged.
    double wide = value;
    DDX_Text(dx, id, wide);
    value = static_cast<float>(wide);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    if (dx->Failed())
        return;
    CWnd* control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(control->SendMessage(BM_GETCHECK));
    else
        control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

// The group of radio buttons starts at the id; value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    if (dx->Failed())
        return;
    CWnd* first = dx->PrepareCtrl(id);
    if (!first)
        return;
    // Stays -1 unless the loop finds a checked button.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // Walks the sibling windows from the first button and stops at the next WS_GROUP or at
    // anything that is not a CButton. With three buttons and the second checked, reading gives 1;
    // writing -1 matches no index and unchecks them all.
    for (CWnd* button = first; button; button = button->GetWindow(GW_HWNDNEXT), ++index) {
        if (index > 0 && (button->GetStyle() & WS_GROUP))
            break;
        if (!dynamic_cast<CButton*>(button))
            break;
        if (dx->m_bSaveAndValidate) {
            if (button->SendMessage(BM_GETCHECK))
                value = index;
        } else {
            button->SendMessage(BM_SETCHECK, index == value ? 1 : 0);
        }
    }
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    if (dx->Failed())
        return;
    // A control of another class makes the cast null: the value stays as it is and the exchange is
    // not marked failed.
    auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate) {
        combo->GetWindowText(value);
    } else if (combo->SelectString(-1, value) == CB_ERR) {
        // Reached when no list item starts with the value; the text is then set directly.
        combo->SetWindowText(value);
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value)
{
    if (dx->Failed())
        return;
    auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate)
        value = combo->GetCurSel();
    else
        combo->SetCurSel(value);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value)
{
    if (dx->Failed())
        return;
    auto* list = dynamic_cast<CListBox*>(dx->PrepareCtrl(id));
    if (!list)
        return;
    if (dx->m_bSaveAndValidate)
        value = list->GetCurSel();
    else
        list->SetCurSel(value);
}

void DDX_DateTimeCtrl(CDataExchange* dx, int id, CTime& value)
{
    if (dx->Failed())
        return;
    auto* picker = dynamic_cast<CDateTimeCtrl*>(dx->PrepareCtrl(id));
    if (!picker)
        return;
    if (dx->m_bSaveAndValidate)
        picker->GetTime(value);
    else
        picker->SetTime(value);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->Failed())
        return;
    // With maxChars 10, ten characters pass and eleven fail. The member already holds the long
    // text by then; only the exchange is stopped.
    if (dx->m_bSaveAndValidate && value.GetLength() > maxChars) {
        CString prompt;
        prompt.Format("请输入不超过 %d 个字符。", maxChars);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
        dx->Fail();
    } else if (!dx->m_bSaveAndValidate && dx->LastControl()) {
        // Sets the limit on the control prepared last, so typing is limited up front.
        dx->LastControl()->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
    }
}
