#pragma once
// CEditList: a list with check boxes whose cells are edited in place by their
// column's kind, which the owner's function answers: 0 edited as text, 1 chosen
// from the list's choices (m_strList, filled by the owner when a cell is clicked),
// 2 not editable. After an edit the owner receives LVN_ENDLABELEDIT naming the cell.

#include "platform/afx/CList.h"
#include "platform/afx/win/ListCtrl.h"

#include <functional>
#include <memory>

class CEditList : public CListCtrl {
public:
    enum { KIND_TEXT = 0, KIND_CHOICE = 1, KIND_FIXED = 2 };

    CEditList();
    ~CEditList() override;

    void SetColumnType(std::function<int(int column)> kindOf) { m_kindOf = std::move(kindOf); }
    // The choices of the next kind-1 edit.
    CStringList m_strList;

    // The editor open on a cell (a CEdit or a CComboBox), or nullptr.
    CWnd* GetEditor() const;
    BOOL Edit(int row, int column);
    // Ends the edit as Enter (accept) or Esc does.
    void EndEdit(BOOL accept);

protected:
    void OnClicked(int row, int column) override;

private:
    std::function<int(int)> m_kindOf;
    std::unique_ptr<CEdit> m_edit;
    std::unique_ptr<CComboBox> m_choice;
    CWnd* m_open = nullptr;
    int m_row = -1;
    int m_column = -1;
};
