/*
 * Counts steps towards the next bar move; a zero count per move is ignored, as OnStep divides by
 * it.
 */
#include "estatecore/core/ProgressCounter.h"

int ProgressCounter::OnShow(UINT stepsPerMove)
{
    if (stepsPerMove != 0)
        m_stepsPerMove = stepsPerMove;
    return kStart;
}

bool ProgressCounter::OnStep()
{
    ++m_steps;
    if (m_steps % m_stepsPerMove != 0)
        return false;
    m_steps = 0;
    return true;
}
