#pragma once
// An account set, the windowing test seam and a parent window for controls.

#include "AccountSet.h"

#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"

class ControlHost : public AccountSet {
protected:
    void SetUp() override
    {
        AccountSet::SetUp();
        ASSERT_TRUE(host.Create(CString("host"), WS_OVERLAPPEDWINDOW, RECT{0, 0, 600, 400}, nullptr, 0));
    }

    // Creates a control as the next child of the host.
    template <typename Control>
    void Make(Control& control, UINT id, DWORD style = 0)
    {
        ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | style, RECT{0, 0, 300, 200}, &host, id));
    }

    UiSeam seam;
    CWnd host;
};
