#pragma once
// A tree control that passes its own clicks, selection changes, right clicks,
// label edits and double clicks, reduced to the item, to one listener.

#include "viewkit/ICommunalListener.h"

#include "platform/afx/win/TreeCtrl.h"

class CCommunalTree : public CTreeCtrl {
public:
    // A later call replaces the listener; the tree does not own it.
    void AddListener(ICommunalListener* listener);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnSelchanged(NMHDR* header, LRESULT* result);
    afx_msg void OnRclick(NMHDR* header, LRESULT* result);
    // Answers 0, which refuses the new label; the listener may set it itself.
    afx_msg void OnEndlabeledit(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclk(NMHDR* header, LRESULT* result);

private:
    HTREEITEM ItemUnderCursor() const;

    ICommunalListener* m_pListener = nullptr;
};
