/*
 * Compares idle time with the limit on each tick and opens the lock dialog or leaves a lock
 * pending. The pending flag is set while the dialog runs too, which keeps further ticks from
 * locking.
 */
#include "shell/IdleLock.h"

#include "platform/afx/Ticks.h"

DWORD CSystemIdleClock::Now() const
{
    return GetTickCount();
}

DWORD CSystemIdleClock::LastInput() const
{
    LASTINPUTINFO info;
    GetLastInputInfo(&info);
    return info.dwTime;
}

CIdleLock::CIdleLock(const IIdleClock& clock, Hooks hooks) : m_clock(clock), m_hooks(std::move(hooks)) {}

int CIdleLock::IdleSeconds() const
{
    // Unsigned subtraction survives a wrap: 30000 - 4294927295 gives 70001 ms, so 70 seconds.
    const DWORD idle = m_clock.Now() - m_clock.LastInput();
    return static_cast<int>(idle / 1000);
}

void CIdleLock::OnTick(int maxSec)
{
    if (!m_pending && IdleSeconds() > maxSec)
        Lock();
}

void CIdleLock::Lock()
{
    if (m_hooks.loginWindowOpen())
        return;
    if (!m_hooks.frameVisible()) {
        m_pending = TRUE;
        return;
    }
    RunDialog();
}

void CIdleLock::OnMaximised()
{
    // A lock dialog already open stays the only one.
    if (m_pending && !m_hooks.loginWindowOpen())
        RunDialog();
}

void CIdleLock::RunDialog()
{
    m_pending = TRUE;
    m_hooks.runLockDialog();
    m_pending = FALSE;
}
