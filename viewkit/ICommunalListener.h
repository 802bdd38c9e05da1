#pragma once
// What a notifying list or tree tells its one listener; every notice does
// nothing unless the listener overrides it.

#include "platform/afx/win/TreeCtrl.h"

class ICommunalListener {
public:
    ICommunalListener() = default;
    ICommunalListener(const ICommunalListener&) = default;
    ICommunalListener& operator=(const ICommunalListener&) = default;

    virtual void TreeNodeDblclk(HTREEITEM item);
    virtual void RClickListItem(int row);
    virtual void EndLableEdit(HTREEITEM item);
    virtual void ListItemClick(int row);
    virtual void TreeNodeRClick(HTREEITEM item);
    virtual void TreeNodeClick(HTREEITEM item);
    virtual ~ICommunalListener();
};
