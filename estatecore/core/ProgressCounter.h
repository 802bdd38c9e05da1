#pragma once
// The counting behind the progress window's message 10001: a show puts the
// bar at 20, every n-th step moves it on by 10 (from 200 back to 10), a
// finish fills it. The step count carries over from one run to the next.

#include "platform/afx/AfxTypes.h"

class ProgressCounter {
public:
    // wParam values of message 10001.
    enum { Show = 12, Finish = 24, Step = 36 };
    static constexpr int kStart = 20;
    static constexpr int kFull = 200;
    static constexpr int kMove = 10;

    // A non-zero stepsPerMove replaces the current count per move.
    int OnShow(UINT stepsPerMove);
    // True when this step moves the bar.
    bool OnStep();
    // The position after a move from previous.
    static int NextPosition(int previous) { return previous == kFull ? kMove : previous + kMove; }

private:
    UINT m_steps = 0;
    UINT m_stepsPerMove = 100;
};
