#pragma once
// The clock of the arrears computation: the service reads the system clock,
// a test sets the day it computes on.

#include "platform/afx/CTime.h"

#include <functional>

using DuesClock = std::function<CTime()>;

inline CTime SystemClock()
{
    return CTime::GetCurrentTime();
}
