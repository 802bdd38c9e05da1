#pragma once
// The docking views of the main window: built once from the Views element of
// the shell's XML file, each a bar hosting a control that a module makes by
// name; or bars made from the account set's VIEW table. The last view docked
// on the right fills the window beside the others.

#include "viewkit/MyViewInfo.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

#include <xercesc/dom/DOMElement.hpp>

class CFrameWnd;
class CMyView;

class CViewMng {
public:
    CViewMng();
    CViewMng(const CViewMng&) = delete;
    CViewMng& operator=(const CViewMng&) = delete;
    // Deletes the bars, and every control whose type is not "View".
    ~CViewMng();

    // tagMyViewInfo* of every view whose control was made; built on the first call.
    CPtrList* GetAllViewCtrl(CFrameWnd* frame, xercesc::DOMElement* views);
    BOOL Open(CString application);
    // The bar of that title made from the VIEW table, making the table's bars first when none is.
    CMyView* GetView(CFrameWnd* frame, CString name);
    void DeleteViewLst();

private:
    void BuildViews(CFrameWnd* frame, xercesc::DOMElement* views);
    // The last view docked on the right takes the room the frame's own view would have.
    void GiveRoomToRightView(CFrameWnd* frame);
    // A docked (or floating) bar; NULL when the window cannot be made.
    CMyView* CreateBar(CFrameWnd* frame, const tagMyViewInfo& info);

    CPtrList m_lstDbView;       // CMyView*, made from the VIEW table
    CPtrList* m_pViewInfoList;  // tagMyViewInfo*
    BOOL m_bBuilt = FALSE;
    CString m_strApplication;
    CPtrList m_lstEmptyView;  // CMyView* whose control could not be made
};
