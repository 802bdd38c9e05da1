#pragma once
// CTime: a moment as seconds since 1970-01-01 00:00:00 UTC, read and built in
// the local time zone. CTimeSpan: a signed number of seconds.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(std::time_t seconds) : m_seconds(seconds) {}  // NOLINT(google-explicit-constructor)
    CTimeSpan(LONG days, int hours, int minutes, int seconds);

    LONGLONG GetDays() const { return m_seconds / 86400; }
    LONGLONG GetTotalHours() const { return m_seconds / 3600; }
    LONGLONG GetTotalMinutes() const { return m_seconds / 60; }
    LONGLONG GetTotalSeconds() const { return m_seconds; }
    // The parts below a day, hour and minute: -23..23, -59..59, -59..59.
    int GetHours() const { return static_cast<int>(GetTotalHours() % 24); }
    int GetMinutes() const { return static_cast<int>(GetTotalMinutes() % 60); }
    int GetSeconds() const { return static_cast<int>(m_seconds % 60); }
    std::time_t GetTimeSpan() const { return m_seconds; }

    // %D days, %H hours, %M minutes, %S seconds (two digits), %% a percent sign.
    CString Format(const CString& format) const;

    CTimeSpan operator+(CTimeSpan other) const { return m_seconds + other.m_seconds; }
    CTimeSpan operator-(CTimeSpan other) const { return m_seconds - other.m_seconds; }
    CTimeSpan operator-() const { return -m_seconds; }
    CTimeSpan& operator+=(CTimeSpan other)
    {
        m_seconds += other.m_seconds;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan other)
    {
        m_seconds -= other.m_seconds;
        return *this;
    }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    std::time_t m_seconds = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::time_t time) : m_time(time) {}  // NOLINT(google-explicit-constructor)
    // A local time; out-of-range parts carry over (day 32 of January is 1 February).
    // dst -1 lets the system decide whether daylight saving applies.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const { return local().tm_year + 1900; }
    int GetMonth() const { return local().tm_mon + 1; }
    int GetDay() const { return local().tm_mday; }
    int GetHour() const { return local().tm_hour; }
    int GetMinute() const { return local().tm_min; }
    int GetSecond() const { return local().tm_sec; }
    // 1 = Sunday .. 7 = Saturday.
    int GetDayOfWeek() const { return local().tm_wday + 1; }
    struct tm* GetLocalTm(struct tm* out) const;

    // strftime forms (%Y %m %d %H %M %S %y %B %A %b %a %j %p ...) with the
    // English month and day names; other text is kept as it is.
    CString Format(const CString& format) const;

    CTime operator+(CTimeSpan span) const { return m_time + span.GetTimeSpan(); }
    CTime operator-(CTimeSpan span) const { return m_time - span.GetTimeSpan(); }
    CTimeSpan operator-(CTime other) const { return m_time - other.m_time; }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const = default;

private:
    struct tm local() const;

    std::time_t m_time = 0;
};
