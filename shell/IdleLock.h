#pragma once
// The idle lock of the main window: once a second the idle time since the
// operator's last keyboard or mouse input is compared with the session's
// limit; past it, the login dialog is shown again in lock mode.

#include "platform/afx/AfxTypes.h"

#include <functional>

// The clock the lock reads; tests give their own.
class IIdleClock {
public:
    virtual ~IIdleClock() = default;
    virtual DWORD Now() const = 0;        // milliseconds
    virtual DWORD LastInput() const = 0;  // the tick of the last input
};

// The system's tick count and the windowing layer's last input.
class CSystemIdleClock final : public IIdleClock {
public:
    DWORD Now() const override;
    DWORD LastInput() const override;
};

class CIdleLock {
public:
    struct Hooks {
        std::function<bool()> loginWindowOpen;  // a window titled "登录系统" exists
        std::function<bool()> frameVisible;     // false while the frame lives in the tray
        std::function<void()> runLockDialog;    // the modal login in lock mode
    };

    CIdleLock(const IIdleClock& clock, Hooks hooks);

    // Whole seconds since the last input; the tick count may have wrapped.
    int IdleSeconds() const;
    // The timer's tick: locks when the idle time is past maxSec seconds.
    void OnTick(int maxSec);
    // Locks now: nothing while a login window is open, a pending lock while
    // the frame is hidden, else the lock dialog.
    void Lock();
    // The frame was maximised: a pending lock shows its dialog now.
    void OnMaximised();
    BOOL IsPending() const { return m_pending; }

private:
    void RunDialog();

    const IIdleClock& m_clock;
    Hooks m_hooks;
    BOOL m_pending = FALSE;
};
