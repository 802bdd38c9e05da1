#pragma once
// The tree view of the main window: the root "所有管理区域", one node per
// estate and below each its buildings and park groups. Selecting a node
// tells the graph view which picture to show; the node menus add, change
// and delete the structure through its editors. A change of the structure,
// made here or anywhere else, reaches the tree as a structure change: it
// takes its nodes from it and hands it on to its listener.

#include "estatecore/estate/StructureChanges.h"
#include "platform/afx/CList.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/TreeCtrl.h"
#include "viewkit/IMyViewCtrl.h"

// One per node, the node's item data.
struct tagTreeItem {
    int type = 0;  // 3 root; 1, 4, 8 estates; 2, 5 buildings; 11 park groups
    CString id;
    CString name;
    CString parentName;
};

class CTreeMyView : public CTreeCtrl, public IMyViewCtrl, private IStructureListener {
public:
    CTreeMyView();
    ~CTreeMyView() override;

    CWnd* GetParentGraph() override;
    void Resize(UINT type, int cx, int cy) override;
    BOOL CreateMyViewCtrl(CWnd* parent) override;
    BOOL AddListener(UINT id, IMyViewCtrl* listener) override;
    BOOL SendMessageA(UINT id, void* param) override;

    // The first node, from the start node on in pre-order, whose record has the id.
    HTREEITEM FindItem(HTREEITEM start, const CString& id);
    tagTreeItem* GetRecord(HTREEITEM item) const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillData();
    void FillTree(tagTreeItem* record, HTREEITEM node);
    void StructureChanged(StructureChange change, const CString& id) override;
    // The listener hears of the row; an estate, building or park group gets its node.
    void RowAdded(const CString& id);
    // The node, if any, takes the row's name again; the listener hears of the row.
    void RowChanged(const CString& id);
    // The node, if any, goes with everything below it; the listener hears of the row.
    void RowRemoved(const CString& id);
    HTREEITEM AddNode(int type, const CString& id, const CString& name, const CString& parentName, HTREEITEM parent);
    void OnSelchanged();
    void OnRclick();
    void AddCell(const CString& id, UINT command);
    void ModifyCell();
    void DelCell();
    void ShowListInfo();
    void Exit();
    void ToggleBar();
    // However the frame is narrowed, the bar keeps room for every node's text.
    void KeepNodesWhole();
    void Notify(UINT code, const CString& id);

    CPtrList m_records;
    IMyViewCtrl* m_listener = nullptr;
    CMenu m_menu;
    int m_exit = 0;
};
