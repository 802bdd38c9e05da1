/*
 * Builds moments from calendar parts and writes moments and spans as text. mktime and localtime_r
 * convert between seconds and calendar parts, while spans are plain arithmetic on seconds. The
 * formatters differ: spans are expanded here letter by letter, moments by strftime.
 */
#include "platform/afx/CTime.h"

#include <locale.h>

#include <string>

// The cast widens days first, so the sums are done in time_t. 1 day, 2 hours, 3 minutes and 4
// seconds give 93784.
CTimeSpan::CTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_seconds(((static_cast<std::time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
{
}

CString CTimeSpan::Format(const CString& format) const
{
    const QString& in = format.toQString();
    CString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // A '%' at the very end has no letter after it and is copied as it is.
        if (in[i] != u'%' || i + 1 == in.size()) {
            out += in[i].unicode();
            continue;
        }
        CString part;
        switch (in[++i].unicode()) {
        case u'D': part.Format("%lld", GetDays()); break;
        case u'H': part.Format("%02d", GetHours()); break;
        case u'M': part.Format("%02d", GetMinutes()); break;
        case u'S': part.Format("%02d", GetSeconds()); break;
        case u'%': part = u'%'; break;
        default: part = CString("%") + in[i].unicode();
        }
        out += part;
    }
    return out;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    struct tm parts {};
    // struct tm counts years from 1900 and months from 0: March 2024 is 124 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    m_time = std::mktime(&parts);
}

CTime CTime::GetCurrentTime()
{
    return CTime(std::time(nullptr));
}

struct tm CTime::local() const
{
    struct tm parts {};
    localtime_r(&m_time, &parts);
    return parts;
}

struct tm* CTime::GetLocalTm(struct tm* out) const
{
    *out = local();
    return out;
}

CString CTime::Format(const CString& format) const
{
    if (format.IsEmpty())
        return CString();
    // Made once, on first use, and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const struct tm parts = local();
    const std::string pattern = format.toStdString();
    // The buffer doubles while strftime returns 0, and the size limit ends the loop for a result
    // that really is empty.
    std::string out(pattern.size() * 4 + 64, '\0');
    size_t written = 0;
    // strftime gives 0 both for an empty result and for a full buffer.
    while ((written = strftime_l(out.data(), out.size(), pattern.c_str(), &parts, cLocale)) == 0 && out.size() < 65536)
        out.resize(out.size() * 2);
    out.resize(written);
    return CString(out);
}
