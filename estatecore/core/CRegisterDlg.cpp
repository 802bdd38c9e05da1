/*
 * Runs the list and the form as one cycle whose state is read back from the button captions. A
 * click opens the form, the member's SaveForm calls one of the save functions, and these write to
 * the database first and touch the list only when the write answers an empty notice. CloseForm
 * then puts the captions back, which is also how IsSave learns that a save went through. Each
 * listed row carries in its item data the place of its kept copy, and updates and deletes are
 * built from that copy, not from the texts on the screen.
 */
#include "estatecore/core/CRegisterDlg.h"

#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <utility>

BEGIN_MESSAGE_MAP(CRegisterDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD_SAVE, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY_CANCEL, OnEditButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CRegisterDlg::CRegisterDlg(UINT templateId, RegisterLayout layout, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_register(std::move(layout))
{
}

CString CRegisterDlg::Caption(int buttonId) const
{
    CString caption;
    GetDlgItemText(buttonId, caption);
    return caption;
}

void CRegisterDlg::SetCaption(int buttonId, const char* caption)
{
    GetDlgItem(buttonId)->SetWindowText(caption);
}

void CRegisterDlg::EnableButton(int buttonId, BOOL enable)
{
    // Button id 0 stands for a button the register does without, and an id missing from the
    // template is passed over as well.
    if (CWnd* button = buttonId ? GetDlgItem(buttonId) : nullptr)
        button->EnableWindow(enable);
}

std::vector<int> CRegisterDlg::SelectedRows() const
{
    return CViewKitHelper::SelectedRows(*List());
}

void CRegisterDlg::RemoveRows(const std::vector<int>& rows)
{
    // Goes from the last row up, because a delete shifts the rows below it: with 1 and 3, deleting
    // 1 first would turn 3 into 2. The rows must therefore come in ascending order. The kept
    // copies stay where they are, so the item data of the remaining rows still fits.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        List()->DeleteItem(*row);
}

void CRegisterDlg::OnAddButton()
{
    ClickAddButton();
}

void CRegisterDlg::ClickAddButton()
{
    const ListFormCaptions& captions = m_register.captions;
    // Read once, before the captions change: the first branch sets the save caption, and reading
    // it again below would save the form in the same click that opened it.
    const CString caption = Caption(m_register.buttons.addSave);
    if (caption == captions.add) {
        SetInfState(TRUE);
        StartEntry();
        FocusForm(false);
        SetCaption(m_register.buttons.addSave, captions.save);
        SetCaption(m_register.buttons.modifyCancel, captions.cancel);
        EnableButton(m_register.buttons.remove, FALSE);
        // Adding needs no selected row, so the button may be disabled at this point, yet the
        // operator must be able to cancel.
        EnableButton(m_register.buttons.modifyCancel, TRUE);
    }
    if (caption == captions.save)
        SaveForm();
}

void CRegisterDlg::OnEditButton()
{
    const ListFormCaptions& captions = m_register.captions;
    const CString caption = Caption(m_register.buttons.modifyCancel);
    if (caption == captions.cancel) {
        CloseForm();
    } else if (caption == captions.modify) {
        SetInfState(TRUE);
        FocusForm(true);
        // The row is fixed here, so a selection that moves while the form is open does not change
        // which row SaveEditedRowBy writes.
        m_nEditRow = List()->GetSelectionMark();
        SetCaption(m_register.buttons.addSave, captions.save);
        SetCaption(m_register.buttons.modifyCancel, captions.cancel);
        EnableButton(m_register.buttons.remove, FALSE);
        m_nEdit = 1;
    }
}

void CRegisterDlg::CloseForm()
{
    // Only a single selected row can be changed, while one or more can be deleted; with none
    // selected both buttons end up disabled.
    const UINT selected = List()->GetSelectedCount();
    if (selected != 1)
        EnableButton(m_register.buttons.modifyCancel, FALSE);
    SetInfState(FALSE);
    SetCaption(m_register.buttons.addSave, m_register.captions.add);
    SetCaption(m_register.buttons.modifyCancel, m_register.captions.modify);
    m_nEdit = 0;
    if (selected > 0)
        EnableButton(m_register.buttons.remove, TRUE);
}

BOOL CRegisterDlg::IsSave()
{
    if (Caption(m_register.buttons.addSave) != m_register.captions.save)
        return TRUE;
    if (WantsToSave(this, m_register.leaveQuestion))
        SaveForm();
    else
        IfNotSave();
    // A save that went through has ended in CloseForm, which restores the add caption; the save
    // caption still standing means the form stayed open.
    return Caption(m_register.buttons.addSave) != m_register.captions.save;
}

void CRegisterDlg::IfNotSave()
{
    CloseForm();
}

void CRegisterDlg::InfChgAsListCtrlSelChg()
{
    // While the form is open its texts belong to the operator, and showing another row would
    // overwrite them.
    if (Caption(m_register.buttons.addSave) != m_register.captions.add)
        return;
    const int row = List()->GetSelectionMark();
    if (row >= 0 && row < List()->GetItemCount())
        ShowRow(row);
}

void CRegisterDlg::ListClicked(LRESULT* result)
{
    // The answer can be ignored: after a refused save the caption is still the save caption, and
    // the next call then leaves the form alone.
    IsSave();
    InfChgAsListCtrlSelChg();
    *result = 0;
}

void CRegisterDlg::ListItemChanged(LRESULT* result)
{
    const UINT selected = List()->GetSelectedCount();
    if (selected == 0) {
        // Without a selection there is nothing to modify, but the same button showing the cancel
        // caption must keep working for an open form.
        if (Caption(m_register.buttons.modifyCancel) == m_register.captions.modify)
            EnableButton(m_register.buttons.modifyCancel, FALSE);
        EnableButton(m_register.buttons.remove, FALSE);
    } else {
        if (Caption(m_register.buttons.addSave) != m_register.captions.save)
            EnableButton(m_register.buttons.remove, TRUE);
        EnableButton(m_register.buttons.modifyCancel, selected == 1);
    }
    InfChgAsListCtrlSelChg();
    *result = 0;
}

RegisterTable CRegisterDlg::Table() const
{
    RegisterTable table{m_register.table, {}};
    for (const RegisterColumn& column : m_register.columns)
        table.columns.emplace_back(column.column);
    return table;
}

void CRegisterDlg::Keep(int row, ListedRow listed, std::vector<CString> texts)
{
    // Saving a row again appends a new copy and points the item data at it; the old copy stays
    // unused until EmptyList. The place is stored plus one, so the first copy gives 1, and 0 is
    // left to mean a row that was never kept.
    m_listed.push_back({std::move(listed), std::move(texts)});
    List()->SetItemData(row, m_listed.size());
}

const CRegisterDlg::KeptRow* CRegisterDlg::Kept(int row) const
{
    const DWORD_PTR place = row < 0 ? 0 : List()->GetItemData(row);
    return place == 0 || place > m_listed.size() ? nullptr : &m_listed[place - 1];
}

const ListedRow* CRegisterDlg::Listed(int row) const
{
    const KeptRow* kept = Kept(row);
    return kept ? &kept->listed : nullptr;
}

CString CRegisterDlg::ListedText(int row, size_t column) const
{
    const KeptRow* kept = Kept(row);
    return kept && column < kept->texts.size() ? kept->texts[column] : CString();
}

CString CRegisterDlg::RowName(int row) const
{
    return m_register.rowNoun + "“" + List()->GetItemText(row, m_register.nameColumn) + "”";
}

std::vector<CString> CRegisterDlg::ListedValues(int row) const
{
    const ListedRow* listed = Listed(row);
    return listed ? listed->stored : std::vector<CString>();
}

CString CRegisterDlg::ListedCondition(int row) const
{
    const ListedRow* listed = Listed(row);
    // A condition no row meets, so a statement using it for a row that is not kept touches
    // nothing.
    return listed ? ListedRowCondition(Table(), *listed) : CString("1 = 0");
}

void CRegisterDlg::EmptyList()
{
    // Both go together, since the item data of a remaining row would point into an emptied vector.
    List()->DeleteAllItems();
    m_listed.clear();
}

int CRegisterDlg::ListRow(const std::vector<CString>& texts)
{
    const int row = EditListCtrl(-1, texts);
    // The stored values follow the order of the register's columns, not of the list: list columns
    // 2 and 0 over the texts a, b, c store c, a. A row with too few texts throws at this point.
    ListedRow listed{ListedScope(texts), {}};
    for (const RegisterColumn& column : m_register.columns)
        listed.stored.push_back(texts.at(static_cast<size_t>(column.listColumn)));
    Keep(row, std::move(listed), texts);
    return row;
}

void CRegisterDlg::FillList(const CString& query)
{
    EmptyList();
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    for (const std::vector<CString>& texts : rows)
        ListRow(texts);
}

int CRegisterDlg::EditListCtrl(int row, const std::vector<CString>& texts)
{
    CListCtrl* list = List();
    // A new row goes to the end and needs at least one text.
    if (row < 0)
        row = list->InsertItem(list->GetItemCount(), texts.at(0));
    for (size_t column = 0; column < texts.size(); ++column)
        list->SetItemText(row, static_cast<int>(column), texts[column]);
    return row;
}

int CRegisterDlg::ShowWrittenRow(int row, const std::vector<CString>& texts, ListedRow written)
{
    // The row is taken from the answer because -1 becomes the new index here, and Keep needs the
    // real one.
    row = EditListCtrl(row, texts);
    Keep(row, std::move(written), texts);
    CloseForm();
    return row;
}

int CRegisterDlg::SaveNewRow(const std::vector<CString>& texts, const std::vector<CString>& stored,
                             const std::function<Notice()>& check,
                             const std::function<std::vector<CString>()>& statements)
{
    // Passed on as a function, not as a finished list, so that the statements can be gathered
    // after the check, inside the transaction.
    const auto written = [&] {
        std::vector<RegisterStatement> all;
        for (const CString& statement : statements())
            all.push_back({statement, ""});
        return all;
    };
    return SaveNewRowBy(texts, stored, [&] { return WriteRegisterRows(check, written, m_register.save); });
}

int CRegisterDlg::SaveNewRowBy(const std::vector<CString>& texts, const std::vector<CString>& stored,
                               const std::function<Notice()>& write)
{
    if (Notice outcome = write()) {
        ShowNotice(this, outcome);
        return -1;
    }
    return ShowWrittenRow(-1, texts, {ListedScope(texts), stored});
}

BOOL CRegisterDlg::SaveEditedRow(const std::vector<CString>& texts, const std::vector<CString>& stored,
                                 const std::function<Notice()>& check,
                                 const std::function<std::vector<CString>()>& further)
{
    return SaveEditedRowBy(texts, stored, [&](const NamedRow& edited) {
        const auto written = [&] {
            const std::vector<CString> after = further();
            std::vector<RegisterStatement> all{{UpdateListedRow(Table(), edited.listed, stored), edited.name}};
            for (const CString& statement : after)
                all.push_back({statement, ""});
            return all;
        };
        return WriteRegisterRows(check, written, m_register.save);
    });
}

BOOL CRegisterDlg::SaveEditedRowBy(const std::vector<CString>& texts, const std::vector<CString>& stored,
                                   const std::function<Notice(const NamedRow& edited)>& write)
{
    // Before any change was opened this is -1, which has no kept copy, so NamedRows refuses it.
    const int row = m_nEditRow;
    std::vector<NamedRow> edited;
    if (!NamedRows({row}, m_register.save, edited))
        return FALSE;
    if (Notice outcome = write(edited[0])) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    // The scope is carried over from the row as listed, unlike a new row's, which is worked out
    // from its texts.
    ShowWrittenRow(row, texts, {edited[0].listed.scope, stored});
    return TRUE;
}

BOOL CRegisterDlg::DeleteListedRows(const std::vector<int>& rows, const std::function<Notice()>& check,
                                    const std::function<std::vector<CString>(int row)>& before)
{
    return DeleteListedRowsBy(rows, [&](const std::vector<NamedRow>& listed) {
        const auto written = [&] {
            std::vector<RegisterStatement> all;
            // NamedRows gives one entry per row in the same order, so one index serves both. All
            // the statements are gathered before the first of them runs, so a later row's callback
            // does not see the earlier rows deleted.
            for (size_t index = 0; index < rows.size(); ++index) {
                for (const CString& statement : before(rows[index]))
                    all.push_back({statement, ""});
                all.push_back({DeleteListedRow(Table(), listed[index].listed), listed[index].name});
            }
            return all;
        };
        return WriteRegisterRows(check, written, m_register.removal);
    });
}

BOOL CRegisterDlg::DeleteListedRowsBy(const std::vector<int>& rows,
                                      const std::function<Notice(const std::vector<NamedRow>& listed)>& write)
{
    std::vector<NamedRow> listed;
    if (!NamedRows(rows, m_register.removal, listed))
        return FALSE;
    if (Notice outcome = write(listed)) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    RemoveRows(rows);
    return TRUE;
}

bool CRegisterDlg::NamedRows(const std::vector<int>& rows, const RegisterAction& action, std::vector<NamedRow>& named)
{
    named.clear();
    for (int row : rows) {
        const ListedRow* listed = Listed(row);
        if (!listed) {
            ShowNotice(this, ChangedMeanwhile(action, RowName(row)));
            return false;
        }
        // Copied, because a pointer into the kept rows would dangle once Keep makes the vector
        // grow.
        named.push_back({*listed, RowName(row)});
    }
    return true;
}
