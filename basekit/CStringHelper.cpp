#include "basekit/CStringHelper.h"

#include "platform/afx/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <string_view>

namespace {

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Appends value as printf's "%0*d" writes it: the sign counts in the width and
// the zeros go after it. Dates and amounts are printed thousands of times a
// list, and vsnprintf costs ten times as much.
void AppendPadded(std::string& text, int value, int width)
{
    char digits[10];
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const int sign = value < 0 ? 1 : 0;
    if (sign)
        text += '-';
    text.append(static_cast<size_t>(std::max(width - sign - count, 0)), '0');
    while (count > 0)
        text += digits[--count];
}

std::string Padded(int value, int width)
{
    std::string text;
    AppendPadded(text, value, width);
    return text;
}

// printf's "%.*f" in the "C" locale.
std::string Fixed(double value, int precision)
{
    char buffer[400];
    if (std::isfinite(value)) {
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
        if (error == std::errc())
            return std::string(buffer, end);
    }
    return PrintNumber("%.*f", precision, value);
}

size_t SkipDigits(std::string_view text, size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// The decimal number at the start of text, as the C library's atof reads it,
// but decimal only: no hexadecimal, infinity or NaN forms.
double ReadDecimal(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    const size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const size_t integerEnd = SkipDigits(text, pos);
    size_t end = integerEnd;
    bool digits = integerEnd > pos;
    if (end < text.size() && text[end] == '.') {
        const size_t fractionEnd = SkipDigits(text, end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits)
        return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    // from_chars rounds as strtod does, without a copy or the locale; strtod
    // reads what it refuses: a leading '+' and values beyond a double's range.
    const std::string_view number = text.substr(start, end - start);
    double value = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc() && stop == number.data() + number.size())
        return value;
    return ReadNumber(std::string(number).c_str());
}

// The first length characters of a finite number Fixed printed, as
// ReadDecimal reads them: plain decimal, which from_chars reads without the
// copy and the locale.
double ReadPrinted(const std::string& printed, size_t length)
{
    double value = 0;
    const auto [end, error] = std::from_chars(printed.data(), printed.data() + length, value);
    return error == std::errc() ? value : ReadDecimal(printed.substr(0, length));
}

// An integer part of a date or time text, as atoi reads it: 0 when there is none.
int ReadInt(const CString& text)
{
    const std::string bytes = text.toStdString();
    size_t pos = 0;
    while (pos < bytes.size() && IsBlank(bytes[pos]))
        ++pos;
    const long value = std::strtol(bytes.c_str() + pos, nullptr, 10);
    if (value > 2147483647L)
        return 2147483647;
    if (value < -2147483647L - 1)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// Drops trailing zeros and then a trailing point, when the text has a point
// after its first character.
void TrimAmount(std::string& text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

void TrimTrailingZeros(std::string& text)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
}

void DropLonePointAtEnd(std::string& text)
{
    const size_t point = text.find('.');
    if (point != std::string::npos && point + 1 == text.size())
        text.pop_back();
}

// Cuts text at its first sep: returns the part before it and keeps the part
// after it in text. Without sep the part before is empty and text stays whole.
CString CutAt(CString& text, TCHAR sep)
{
    const int pos = text.Find(sep);
    const CString head = pos < 0 ? CString() : text.Left(pos);
    text = text.Mid(pos + 1);
    return head;
}

int ReadNextField(CString& text, const CString& separator)
{
    CString head;
    CStringHelper::DismemberCString(head, text, separator);
    return ReadInt(head);
}

// Without TZ the C library stats its default zone file on every mktime to
// see whether it changed; a list of a few hundred dates pays that thousands of
// times. Naming the same default once lets it keep the zone it read.
void KeepLocalZone()
{
    static const bool kept = [] {
        if (!std::getenv("TZ"))
            setenv("TZ", ":/etc/localtime", 0);
        return true;
    }();
    (void)kept;
}

std::tm LocalTimeAt(std::time_t time)
{
    KeepLocalZone();
    tzset();
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields;
}

std::tm LocalNow()
{
    return LocalTimeAt(std::time(nullptr));
}

// A date part moved past the range of the calendar's fields has no date.
bool FitsInt(long long value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Normalises fields as mktime does; false when they give no local time.
bool Normalise(std::tm& fields, std::time_t* value = nullptr)
{
    KeepLocalZone();
    fields.tm_isdst = -1;
    const std::time_t result = std::mktime(&fields);
    if (value)
        *value = result;
    return result != static_cast<std::time_t>(-1);
}

CString PrintDate(const std::tm& fields)
{
    if (!FitsInt(fields.tm_year + 1900LL))
        return CString();
    std::string text;
    AppendPadded(text, fields.tm_year + 1900, 4);
    text += '-';
    AppendPadded(text, fields.tm_mon + 1, 2);
    text += '-';
    AppendPadded(text, fields.tm_mday, 2);
    return CString(text);
}

CString PrintTimeOfDay(const std::tm& fields)
{
    std::string text;
    AppendPadded(text, fields.tm_hour, 2);
    text += ':';
    AppendPadded(text, fields.tm_min, 2);
    text += ':';
    AppendPadded(text, fields.tm_sec, 2);
    return CString(text);
}

// ReadInt on a part of a text: lists of dates read thousands of them.
int ReadInt(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    long long value = 0;
    for (; pos < text.size() && IsDigit(text[pos]) && value <= 2147483648LL; ++pos)
        value = value * 10 + (text[pos] - '0');
    value = negative ? -value : value;
    return static_cast<int>(std::clamp(value, -2147483647LL - 1, 2147483647LL));
}

// The part of text before its first sep, as a number; text keeps what follows.
int ReadNextField(std::string_view& text, char sep)
{
    const size_t pos = text.find(sep);
    const int value = ReadInt(text.substr(0, pos));
    text = pos == std::string_view::npos ? std::string_view() : text.substr(pos + 1);
    return value;
}

// CutAt on a part of a text.
std::string_view CutAt(std::string_view& text, char sep)
{
    const size_t pos = text.find(sep);
    if (pos == std::string_view::npos)
        return {};
    const std::string_view head = text.substr(0, pos);
    text = text.substr(pos + 1);
    return head;
}

// Reads "y-m-d h:m:s" (any part may be missing) into a local time.
bool ParseDateTime(const CString& text, std::time_t& result)
{
    const std::string bytes = text.toStdString();
    std::string_view rest(bytes);
    std::tm fields{};
    fields.tm_year = ReadNextField(rest, '-') - 1900;
    fields.tm_mon = ReadNextField(rest, '-') - 1;
    fields.tm_mday = ReadNextField(rest, ' ');
    fields.tm_hour = ReadNextField(rest, ':');
    fields.tm_min = ReadNextField(rest, ':');
    fields.tm_sec = ReadInt(rest);
    return Normalise(fields, &result);
}

// The date of day of month of year at the time of day of fields, as mktime
// moves it: a day the zone skips gives a day beside it.
CString LocalDateOf(std::tm fields, int year, int month, int day)
{
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    if (!Normalise(fields))
        return CString();
    return PrintDate(fields);
}

// LocalDateOf at the present time of day, remembering the dates it gave while
// the clock stays in the same second and TZ names the same zone: the rows of a
// list ask for the same due dates again and again. Without TZ nothing is kept.
CString LocalDateNow(int year, int month, int day)
{
    struct Kept {
        std::string zone;
        std::time_t second = 0;
        std::tm now{};
        bool valid = false;
        std::map<std::array<int, 3>, CString> dates;
    };
    thread_local Kept kept;
    KeepLocalZone();
    const char* zone = std::getenv("TZ");
    if (!zone)
        return LocalDateOf(LocalNow(), year, month, day);
    const std::time_t second = std::time(nullptr);
    if (!kept.valid || kept.second != second || kept.zone != zone) {
        kept.now = LocalTimeAt(second);
        kept.second = second;
        kept.zone = zone;
        kept.valid = true;
        kept.dates.clear();
    }
    const auto [at, added] = kept.dates.try_emplace({year, month, day});
    if (added)
        at->second = LocalDateOf(kept.now, year, month, day);
    return at->second;
}

// ParseDateTime remembering the texts it read: lists of rows count days
// between the same few dates. A time is the same while the zone stays (mktime
// reads the zone again only when TZ changes); without TZ nothing is kept.
bool ParseDateTimeKept(const CString& text, std::time_t& result)
{
    struct Parsed {
        std::time_t value = 0;
        bool parsed = false;
    };
    struct Kept {
        std::string zone;
        std::map<CString, Parsed> texts;
    };
    constexpr size_t kMostTexts = 4096;
    thread_local Kept kept;
    KeepLocalZone();
    const char* zone = std::getenv("TZ");
    if (!zone)
        return ParseDateTime(text, result);
    if (kept.zone != zone || kept.texts.size() >= kMostTexts) {
        kept.zone = zone;
        kept.texts.clear();
    }
    const auto [at, added] = kept.texts.try_emplace(text);
    if (added)
        at->second.parsed = ParseDateTime(text, at->second.value);
    result = at->second.value;
    return at->second.parsed;
}

}  // namespace

void CStringHelper::DismemberCString(CString& head, CString& text, CString separator)
{
    const int pos = separator.IsEmpty() ? 0 : text.Find(separator);
    if (pos < 0) {
        head = text;
        text.Empty();
        return;
    }
    head = text.Left(pos);
    text = text.Mid(pos + separator.GetLength());
}

BOOL CStringHelper::CheckEmpty(CString text)
{
    // Only the ASCII white space counts: a full-width blank is text.
    text.TrimLeft(CString(" \t\n\v\f\r"));
    return text.IsEmpty() ? TRUE : FALSE;
}

BOOL CStringHelper::StringToBOOL(CString text)
{
    return text == CString("TRUE") ? TRUE : FALSE;
}

CString CStringHelper::BOOLToString(BOOL value)
{
    return value ? CString("TRUE") : CString("FALSE");
}

CString CStringHelper::IntToString(int value)
{
    return CString(Padded(value, 0));
}

long double CStringHelper::atold(CString text)
{
    // An amount is short and ASCII: read from a copy on the stack.
    const QString& chars = text.toQString();
    std::array<char, 64> ascii;
    if (chars.size() > qsizetype(ascii.size()))
        return ReadDecimal(text.toStdString());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (chars[i].unicode() >= 0x80)
            return ReadDecimal(text.toStdString());
        ascii[size_t(i)] = char(chars[i].unicode());
    }
    return ReadDecimal(std::string_view(ascii.data(), size_t(chars.size())));
}

BOOL CStringHelper::IsNumber(CString text)
{
    std::string given = text.toStdString();
    std::string printed = PrintNumber("%f", ReadDecimal(given));
    TrimTrailingZeros(printed);
    const size_t point = given.find('.');
    if (point != std::string::npos && point > 0)
        TrimTrailingZeros(given);
    DropLonePointAtEnd(printed);
    DropLonePointAtEnd(given);
    return (given.empty() || given == printed) ? TRUE : FALSE;
}

CString CStringHelper::FormateFloat(long double value, int decimals)
{
    static const double units[] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001};
    const double amount = static_cast<double>(value);
    if (decimals < -1)
        return CString(Fixed(amount, 6));
    if (decimals == -1 || decimals > 5) {
        std::string text = Fixed(amount, 3);
        TrimAmount(text);
        return CString(text);
    }
    // Print two decimals more than kept, cut them off and round away from
    // zero on the first cut digit: amounts are rounded twice on purpose.
    const std::string printed = Fixed(amount, decimals + 2);
    const size_t kept = printed.size() - 2;
    double rounded = std::isfinite(amount) ? ReadPrinted(printed, kept) : ReadDecimal(printed.substr(0, kept));
    const char firstCut = printed[kept];
    if (firstCut >= '5' && firstCut <= '9')
        rounded = printed[0] == '-' ? rounded - units[decimals] : rounded + units[decimals];
    return FormateFloat(rounded, -1);
}

void CStringHelper::FormateFloat(CString& amount, int decimals)
{
    amount = FormateFloat(atold(amount), decimals);
}

CString CStringHelper::FormateInt(int value, int width)
{
    return CString(Padded(value, width >= 0 && width <= 9 ? width : 10));
}

CString CStringHelper::TimeToString(const CTime& time, int withTimeOfDay)
{
    tzset();
    const std::time_t value = time.GetTime();
    std::tm fields{};
    localtime_r(&value, &fields);
    if (!withTimeOfDay)
        return PrintDate(fields);
    return PrintDate(fields) + CString(" ") + PrintTimeOfDay(fields);
}

CString CStringHelper::TimeToString(const CTime* time, int withTimeOfDay)
{
    return time ? TimeToString(*time, withTimeOfDay) : CString();
}

CString CStringHelper::GetCurTime()
{
    return TimeToString(CTime::GetCurrentTime(), 1);
}

CString CStringHelper::GetCurDate()
{
    return TimeToString(CTime::GetCurrentTime(), 0);
}

int CStringHelper::GetCurMonth()
{
    const CTime now = CTime::GetCurrentTime();
    return now.GetYear() * 12 + now.GetMonth();
}

CString CStringHelper::GetCurStamp()
{
    CString stamp = GetCurTime();
    stamp.Remove('-');
    stamp.Remove(' ');
    stamp.Remove(':');
    return stamp;
}

CTime CStringHelper::StringToTime(CString text)
{
    std::time_t value = 0;
    if (!ParseDateTime(text, value))
        return CTime(static_cast<std::time_t>(0));
    return CTime(value);
}

CTime CStringHelper::StringsToTime(CString text)
{
    const CTime time(ReadInt(text.Mid(0, 4)), ReadInt(text.Mid(4, 2)), ReadInt(text.Mid(6, 2)), ReadInt(text.Mid(8, 2)),
                     ReadInt(text.Mid(10, 2)), ReadInt(text.Mid(12, 2)));
    return time.GetTime() == static_cast<std::time_t>(-1) ? CTime(static_cast<std::time_t>(0)) : time;
}

void CStringHelper::DateFormate(CString& date, CString pattern)
{
    CString rest = date;
    CString yearText;
    DismemberCString(yearText, rest, "-");
    const int year = ReadInt(yearText);
    const int month = ReadNextField(rest, "-");
    const int day = ReadInt(rest);
    const int shortYear = ReadInt(yearText.Right(2));

    std::string result;
    if (pattern == CString("yyyy-mm-dd"))
        result = PrintNumber("%04d-%02d-%02d", year, month, day);
    else if (pattern == CString("yy-mm-dd"))
        result = PrintNumber("%02d-%02d-%02d", shortYear, month, day);
    else if (pattern == CString("yy-m-d"))
        result = PrintNumber("%02d-%d-%d", shortYear, month, day);
    else
        result = PrintNumber("%d-%d-%d", year, month, day);
    if (day == 0)
        result.erase(result.rfind('-'));
    date = CString(result);
}

void CStringHelper::TimeFormate(CString& time, UINT /*number*/)
{
    CString rest = time;
    const int hours = ReadNextField(rest, ":");
    const int minutes = ReadNextField(rest, ":");
    const int seconds = ReadInt(rest);
    time = CString(PrintNumber("%02d:%02d:%02d", hours, minutes, seconds));
}

void CStringHelper::DateTimeFormate(CString& dateTime)
{
    CString date;
    CString time = dateTime;
    DismemberCString(date, time, " ");
    DateFormate(date, "yyyy-mm-dd");
    TimeFormate(time, 24);
    dateTime = date + CString(" ") + time;
}

CString CStringHelper::GetDate(CString date, int years, int months, int days)
{
    const std::string bytes = date.toStdString();
    std::string_view rest(bytes);
    const long long year = static_cast<long long>(ReadInt(CutAt(rest, '-'))) + years;
    const long long month = static_cast<long long>(ReadInt(CutAt(rest, '-'))) + months;
    const long long day = static_cast<long long>(ReadInt(rest)) + days;
    if (!FitsInt(year) || !FitsInt(month) || !FitsInt(day))
        return CString();
    return DateOf(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

CString CStringHelper::DateOf(int year, int month, int day)
{
    if (!FitsInt(year - 1900LL) || !FitsInt(month - 1LL))
        return CString();
    return LocalDateNow(year, month, day);
}

CString CStringHelper::GetDate(CString dateTime, int years, int months, int days, int hours, int minutes, int seconds)
{
    const int blank = dateTime.Find(u' ');
    CString date = blank < 0 ? dateTime : dateTime.Left(blank);
    CString time = blank < 0 ? CString() : dateTime.Mid(blank + 1);

    std::tm fields = LocalNow();
    fields.tm_year = ReadInt(CutAt(date, u'-')) + years - 1900;
    fields.tm_mon = ReadInt(CutAt(date, u'-')) + months - 1;
    fields.tm_mday = ReadInt(date) + days;
    fields.tm_hour = ReadInt(CutAt(time, u':')) + hours;
    fields.tm_min = ReadInt(CutAt(time, u':')) + minutes;
    fields.tm_sec = ReadInt(time) + seconds;
    if (!Normalise(fields))
        return CString();
    return PrintDate(fields) + CString(" ") + PrintTimeOfDay(fields);
}

CString CStringHelper::GetTime(CString timeOfDay, int hours, int minutes, int seconds)
{
    std::tm fields = LocalNow();
    fields.tm_hour = ReadInt(CutAt(timeOfDay, u':')) + hours;
    fields.tm_min = ReadInt(CutAt(timeOfDay, u':')) + minutes;
    fields.tm_sec = ReadInt(timeOfDay) + seconds;
    if (!Normalise(fields))
        return CString();
    return PrintTimeOfDay(fields);
}

long CStringHelper::GetTimeSpan(CString first, CString second, CString unit)
{
    static const CString kDay("D"), kHour("h"), kMinute("m"), kSecond("s");
    long seconds = 0;
    if (unit == kDay)
        seconds = 86400;
    else if (unit == kHour)
        seconds = 3600;
    else if (unit == kMinute)
        seconds = 60;
    else if (unit == kSecond)
        seconds = 1;
    std::time_t from = 0;
    std::time_t to = 0;
    if (seconds == 0 || !ParseDateTimeKept(first, to) || !ParseDateTimeKept(second, from))
        return 0;
    return static_cast<long>(to - from) / seconds;
}
