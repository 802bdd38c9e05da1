#pragma once
// The docking views of the main window, made from the Views element of the
// shell's XML file: one docking bar per view, holding the control that the
// view's library makes by class name. A view whose library or control cannot
// be had is left out; the others are still made.

#include "platform/afx/win/Wnd.h"
#include "viewkit/MyViewInfo.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <vector>

class QMainWindow;

class CViewDocking {
public:
    CViewDocking() = default;
    ~CViewDocking();
    CViewDocking(const CViewDocking&) = delete;
    CViewDocking& operator=(const CViewDocking&) = delete;

    // Makes and docks the views of the element in the frame; once only.
    std::vector<tagMyViewInfo*> GetAllViewCtrl(CWnd* frame, QMainWindow* window, xercesc::DOMElement* views);

private:
    void MakeView(CWnd* frame, QMainWindow* window, tagMyViewInfo info);

    bool m_built = false;
    std::vector<std::unique_ptr<tagMyViewInfo>> m_views;
    std::vector<std::unique_ptr<CWnd>> m_hosts;
};
