#pragma once
// A list control that passes its own clicks, right clicks and item changes,
// reduced to the row, to one listener.

#include "viewkit/ICommunalListener.h"

#include "platform/afx/win/ListCtrl.h"

class CCommunalList : public CListCtrl {
public:
    // A later call replaces the listener; the list does not own it.
    virtual void AddListener(ICommunalListener* listener);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchanged(NMHDR* header, LRESULT* result);
    afx_msg void OnRclick(NMHDR* header, LRESULT* result);

private:
    int RowUnderCursor() const;

    ICommunalListener* m_pListener = nullptr;
};
