#pragma once
// The contract of a control shown in a docking view of the main window, and
// the toolbar the control declares for its view.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

class CImageList;
class CWnd;

struct tagToolBarItem {
    CString text;
    int image = 0;  // index of the picture in the toolbar's image list
    UINT id = 0;    // command id
    UINT style = 0;
    int state = 0;  // the low 16 bits are the button's checked state
};

struct tagToolBarInfo {
    CPtrList items;                    // tagToolBarItem*, in the order they were added
    CImageList* pImageList = nullptr;  // empty until the control adds the button pictures
};

class IMyViewCtrl {
public:
    IMyViewCtrl();
    IMyViewCtrl(const IMyViewCtrl&) = delete;
    IMyViewCtrl& operator=(const IMyViewCtrl&) = delete;

    // A control of type "View" deletes itself when its window is destroyed.
    virtual CString GetType();
    virtual void SetToolBarItem(CString text, UINT id, UINT style, int image, int state);
    virtual tagToolBarInfo* GetToolBarInfo();
    virtual CWnd* GetParentGraph() = 0;
    virtual ~IMyViewCtrl();
    // The size of the docking bar's client area, whenever the bar is resized.
    virtual void Resize(UINT type, int cx, int cy);
    // Creates the control's window as a child of the docking bar.
    virtual BOOL CreateMyViewCtrl(CWnd* parent);
    virtual BOOL AddListener(UINT id, IMyViewCtrl* listener);
    // Menu and toolbar commands (with a null param) and the exit command.
    virtual BOOL SendMessageA(UINT id, void* param);

protected:
    tagToolBarInfo* m_pToolBarInfo;
};
