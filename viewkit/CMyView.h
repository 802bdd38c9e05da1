#pragma once
// A resizable docking bar of the main window that hosts one view control.

#include "viewkit/IMyViewCtrl.h"

#include "platform/afx/win/Frame.h"

class CMyView : public CSizingControlBar {
public:
    // Stores the control; the bar does not own it.
    BOOL SetSubCtrl(IMyViewCtrl* ctrl);
    // Lets the control create its window inside the bar.
    BOOL CreateSubCtrl();
    IMyViewCtrl* GetSubCtrl() const { return m_pViewCtrl; }
    // The caption of the bar.
    CString GetTitle() const;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    IMyViewCtrl* m_pViewCtrl = nullptr;
};
