#pragma once
// The plain view of the main window: it fills what the docking views leave
// free, draws nothing of its own and offers the menu "POPUP" on a right click.

#include "platform/afx/win/Frame.h"

class CMenuMng;

class CVtFrameWorkView : public CView {
public:
    explicit CVtFrameWorkView(CMenuMng*& menus) : m_menus(menus) {}

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnRButtonUp(UINT flags, CPoint point);

private:
    CMenuMng*& m_menus;  // the frame's menu manager, once it has one
};
