/*
 * These functions give SQLite the arithmetic, conversions, text, date and LIKE behaviour that
 * translated statements expect, and RegisterSqlFunctions installs them on one connection together
 * with the collation. SQLite calls an entry point with its arguments as sqlite3_value; it usually
 * answers NULL for a NULL argument, reads the rest through Text, IsNumber and the parsers, and
 * hands its result or an error to the sqlite3_context. Text that must be counted, cut or compared
 * by character goes through Decode, then Fold where case and width are ignored, and back through
 * Encode. Between calls, SQLite keeps the parsed type of a conversion and the running state of
 * rg_single.
 */
#include "platform/rowgate/SqlFunctions.h"

#include "platform/afx/NumberText.h"
#include "platform/rowgate/Collation.h"
#include "platform/rowgate/DialectFacts.h"

#include <sqlite3.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

namespace {

// ---- UTF-8 text as code points -------------------------------------------

std::u32string Decode(std::string_view s)
{
    std::u32string out;
    // The byte count is an upper bound, since a code point takes at least one byte.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The first byte tells how many bytes follow. For E4 B8 AD extra is 2 and cp starts as 4;
        // the next two bytes add six bits each, giving 0x138 and then 0x4E2D.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        ++i;
        // The size test ends a character that the text cuts short with the bits read so far, so
        // the loop stays inside s.
        for (; extra > 0 && i < s.size(); --extra, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// The inverse of Decode: the size of the code point picks one to four bytes, six bits in each byte
// after the first.
std::string Encode(std::u32string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// One character as the case- and width-insensitive collation sees it.
char32_t Fold(char32_t c)
{
    // Width goes first, so that a full-width letter then gets its case folded too: U+FF21 becomes
    // 'A' and then 'a'.
    if (c >= 0xFF01 && c <= 0xFF5E)
        c -= 0xFEE0;
    else if (c == 0x3000)
        c = ' ';
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Simple case folding gives one code point for one. With the width step above, folded text
    // therefore keeps its length and positions, which FindFolded and ReplaceFunction rely on.
    return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT));
}

std::u32string Folded(std::u32string s)
{
    for (char32_t& c : s)
        c = Fold(c);
    return s;
}

// ---- values --------------------------------------------------------------

std::string_view Text(sqlite3_value* v)
{
    // The text is asked for before its byte count, because this call may convert the value to
    // UTF-8 and the count must be that of the converted form. The view points into memory SQLite
    // owns, so it must not outlive the function call.
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // NULL comes out as an empty view, so callers that must tell the two apart test IsNull first.
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

bool IsNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool IsNumber(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

void ResultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes before returning; callers pass temporaries that
    // are gone right after.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// Strips blanks and tabs only; a line break stays, and the parsers then refuse the text.
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Digits with an optional sign; blanks around are allowed and "" is 0.
std::optional<int64_t> ParseInteger(std::string_view s)
{
    s = Trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
        // A sign alone is no number, although an empty text counts as 0.
        if (s.empty())
            return std::nullopt;
    }
    int64_t value = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        // Tested before the multiplication, so that the signed value never overflows; a text with
        // too large a number gives none.
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// A decimal number: sign, digits, optional fraction, and an exponent when allowed.
bool IsDecimalText(std::string_view s, bool allowExponent)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Digits on both sides of the point count together, so "5." and ".5" are numbers while "." and
    // "-" are not.
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (allowExponent && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++expDigits;
        // An exponent mark needs digits after it: "1e5" passes, "1e" and "1e+" do not.
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// The two flags separate the callers: a conversion to float takes "" as 0 and allows an exponent,
// a conversion to decimal does neither.
std::optional<double> ParseFloat(std::string_view s, bool emptyIsZero, bool allowExponent)
{
    s = Trimmed(s);
    if (s.empty())
        return emptyIsZero ? std::optional<double>(0.0) : std::nullopt;
    // The form is checked before the number is read, so words such as "nan" or hexadecimal forms
    // stop here, whatever ReadNumber would make of them.
    if (!IsDecimalText(s, allowExponent))
        return std::nullopt;
    return ReadNumber(std::string(s).c_str());
}

std::string FormatDouble(double d)
{
    // Fifteen significant digits hide the noise of binary fractions: the double sum of 0.1 and 0.2
    // prints as 0.3.
    return PrintNumber("%.15g", d);
}

long double PowerOfTen(int digits)
{
    // Built once, on the first call, for the place counts that rounding mostly uses. Negative
    // counts go to std::pow below and give fractions, for rounding to tens or hundreds.
    static const auto powers = [] {
        std::array<long double, 16> table{};
        for (int i = 0; i < 16; ++i)
            table[size_t(i)] = std::pow(10.0L, i);
        return table;
    }();
    return digits >= 0 && digits < 16 ? powers[size_t(digits)] : std::pow(10.0L, digits);
}

// A decimal number with few digits: its digits as one whole number and the
// places of its fraction (negative when the digits are followed by zeros).
struct ShortDecimal {
    bool negative = false;
    int64_t digits = 0;
    // The value is digits divided by ten to the power of places: "1.25" is 125 with places 2, and
    // "12e3" is 12 with places -3.
    int places = 0;
};

// Digits below this bound round exactly in the long form of RoundDecimal:
// its errors (reading, 16 significant digits, the nudge) stay below one part
// in 6e14, so they never carry such a number across a half.
constexpr int64_t kShortDigits = 100000000000000;

// Reads sign, digits, an optional fraction and, when allowed, an exponent;
// none when the text is another or has too many digits.
std::optional<ShortDecimal> ReadShortDecimal(std::string_view s, bool allowExponent)
{
    ShortDecimal d;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        d.negative = s[i++] == '-';
    size_t count = 0;
    bool fraction = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            break;
        d.digits = d.digits * 10 + (s[i] - '0');
        // Adds one for each digit after the point and nothing before it.
        d.places += fraction;
        ++count;
        // Checked after each digit, so digits is below the bound before the next multiplication
        // and cannot overflow. Leading zeros cost nothing, while trailing zeros count as digits.
        if (d.digits >= kShortDigits)
            return std::nullopt;
    }
    if (count == 0)
        return std::nullopt;
    if (allowExponent && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        int exponent = 0;
        // std::from_chars reads a minus sign but not a plus, so a plus is stepped over here.
        const size_t from = i + 1 < s.size() && s[i + 1] == '+' ? i + 2 : i + 1;
        const auto [end, error] = std::from_chars(s.data() + from, s.data() + s.size(), exponent);
        // The range covers the exponents a double can have and keeps the place count small for the
        // loops in RoundShortDecimal.
        if (error != std::errc() || exponent < -400 || exponent > 400)
            return std::nullopt;
        // For "2.5e-7" the digits are 25 and the places 1, and subtracting -7 makes them 8.
        d.places -= exponent;
        i = size_t(end - s.data());
    }
    // Anything left unread, such as a second point or a letter, makes the text no short decimal.
    if (i != s.size())
        return std::nullopt;
    return d;
}

// What the long form of RoundDecimal gives for d rounded half away from zero
// to 0..15 places, worked out in whole numbers; none outside the short range.
std::optional<double> RoundShortDecimal(const ShortDecimal& d, int digits)
{
    if (digits < 0 || digits > 15)
        return std::nullopt;
    int64_t whole = d.digits;
    if (d.places > digits) {
        // The unit below would be ten to the 19th or more, which does not fit in 64 bits.
        if (d.places - digits > 18)
            return std::nullopt;
        int64_t unit = 1;
        for (int k = digits; k < d.places; ++k)
            unit *= 10;
        // The comparison adds one when the remainder is at least half a unit. For 2.675 to 2
        // places, 2675 divided by 10 leaves 267 and a remainder of 5; 5 * 2 reaches 10, so the
        // result is 268, that is 2.68.
        whole = d.digits / unit + (d.digits % unit * 2 >= unit);
    } else {
        // With fewer places than asked, zeros are appended: 1.5 to 4 places goes from 15 to 15000.
        // The bound is tested before each step, so the product stays within 64 bits.
        for (int k = d.places; k < digits; ++k, whole *= 10)
            if (whole >= kShortDigits)
                return std::nullopt;
    }
    if (whole >= kShortDigits)
        return std::nullopt;
    // The long form keeps the sign of a negative number that rounds to zero.
    const long double scaled = d.negative && d.digits != 0 ? -(long double)whole : (long double)whole;
    // The whole number is scaled back in long double and narrowed to double at the very end.
    return double(scaled / PowerOfTen(digits));
}

// Rounds half away from zero on the number's shortest decimal form, so 2.675
// rounds to 2.68 as a decimal number does.
double RoundDecimal(double value, int digits, bool truncate)
{
    // Infinities and NaN come back as they are, and so does a number asked for more places than a
    // double carries reliably.
    if (!std::isfinite(value) || digits > 15)
        return value;
    // No finite double reaches half of ten to the 309th, so at such a place the result is zero.
    if (digits < -308)
        return 0.0;
    // The exact path: std::to_chars gives the shortest text that reads back as the same double,
    // and that text is rounded in whole numbers. Truncation, negative places and numbers with too
    // many digits use the long form below.
    if (!truncate && digits >= 0) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        if (const auto d = ReadShortDecimal(std::string_view(text, size_t(end - text)), true))
            if (const auto rounded = RoundShortDecimal(*d, digits))
                return *rounded;
    }
    // The long form goes through 16 significant digits and shifts the wanted place to the units.
    // For 1250 at -2 places the scaled value is 12.5, which rounds to 13 and scales back to 1300.
    long double scaled = ReadLongNumber(PrintNumber("%.15e", value).c_str()) * PowerOfTen(digits);
    // Rounding moves a hair away from zero first, so a value that is a half in decimal but lies
    // just under it in binary still rounds outward. Truncation gets no nudge, since it could lift
    // a number to the next whole.
    const long double nudge = std::fabs(scaled) * 1e-15L;
    scaled = truncate ? std::trunc(scaled) : std::round(scaled + (scaled < 0 ? -nudge : nudge));
    return double(scaled / PowerOfTen(digits));
}

// ---- dates -----------------------------------------------------------------

struct DateTime {
    // The zeros matter: a date written without a time means midnight.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Reads exactly count digits, moving i past the ones it took; a shorter run fails. It overloads
// the ReadNumber that ParseFloat calls with a C string.
bool ReadNumber(std::string_view s, size_t& i, size_t count, int& value)
{
    value = 0;
    for (size_t k = 0; k < count; ++k, ++i) {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// Reads 1 or 2 digits.
bool ReadSmall(std::string_view s, size_t& i, int& value)
{
    if (!ReadNumber(s, i, 1, value))
        return false;
    int next = 0;
    // The second digit is tried on a copy of the position, and i moves on only when there is one.
    size_t j = i;
    if (ReadNumber(s, j, 1, next)) {
        value = value * 10 + next;
        i = j;
    }
    return true;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years divisible by 100 are leap years only when 400 divides them too: 2000 is one, 1900 is
    // not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd" or "yyyymmdd", then an optional
// time "hh:mi[:ss[.fff]]".
std::optional<DateTime> ParseDateTime(std::string_view s)
{
    s = Trimmed(s);
    DateTime t;
    size_t i = 0;
    if (!ReadNumber(s, i, 4, t.year))
        return std::nullopt;
    if (i < s.size() && (s[i] == '-' || s[i] == '/' || s[i] == '.')) {
        const char separator = s[i++];
        // The second separator must equal the first, so "2024-3-5" is read and "2024-3/5" is
        // refused. Month and day may have one digit here, but need two each in the form without
        // separators below.
        if (!ReadSmall(s, i, t.month) || i >= s.size() || s[i++] != separator || !ReadSmall(s, i, t.day))
            return std::nullopt;
    } else if (!ReadNumber(s, i, 2, t.month) || !ReadNumber(s, i, 2, t.day)) {
        return std::nullopt;
    }
    // The month is tested before the day, because DaysInMonth may be called only with a valid
    // month.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month))
        return std::nullopt;
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T')
            return std::nullopt;
        while (i < s.size() && (s[i] == ' ' || s[i] == 'T'))
            ++i;
        // Whatever follows the date must hold at least hours and minutes.
        if (!ReadSmall(s, i, t.hour) || i >= s.size() || s[i++] != ':' || !ReadSmall(s, i, t.minute))
            return std::nullopt;
        if (i < s.size() && s[i] == ':' && (++i, !ReadSmall(s, i, t.second)))
            return std::nullopt;
        if (i < s.size() && s[i] == '.') {
            ++i;
            int fraction = 0;
            size_t digits = 0;
            // Only three digits of the fraction are kept and further ones are skipped without
            // rounding: ".1234567" gives 123 milliseconds. A shorter fraction is filled up with
            // zeros below, so ".5" gives 500.
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                if (digits++ < 3)
                    fraction = fraction * 10 + (s[i] - '0');
                ++i;
            }
            for (; digits < 3; ++digits)
                fraction *= 10;
            t.millisecond = fraction;
        }
        // The whole text must have been used, so a time zone or an AM or PM mark makes it no date.
        if (i != s.size() || t.hour > 23 || t.minute > 59 || t.second > 59)
            return std::nullopt;
    }
    return t;
}

// The style number picks the layout. Only 21 and 121 print milliseconds; numbers without a case of
// their own, such as 20 and 120, share the default of date and time to the second.
std::string FormatDateTime(const DateTime& t, int style)
{
    char buffer[40];
    switch (style) {
    case 23: std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day); break;
    case 112: std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", t.year, t.month, t.day); break;
    case 111: std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", t.year, t.month, t.day); break;
    case 102: std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", t.year, t.month, t.day); break;
    case 8:
    case 108: std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second); break;
    case 21:
    case 121:
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second, t.millisecond);
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        break;
    }
    return buffer;
}

// The styles under which ConvertToText rewrites a date held as text; with another style the text
// stays as it is written.
bool IsKnownStyle(int style)
{
    for (int known : {8, 20, 21, 23, 102, 108, 111, 112, 120, 121})
        if (style == known)
            return true;
    return false;
}

const char* const kDateError = "Conversion failed when converting date and/or time from character string.";

// ---- CONVERT / CAST ----------------------------------------------------------

struct TargetType {
    // The kind and the name must stay the first two members, in this order: several error paths
    // build a TargetType by position from just these two.
    enum Kind { Integer, Float, Decimal, Text, Date, DateTimeKind } kind = Text;
    std::string name;  // as the message names it
    // The bounds apply to whole-number types; ConvertToInteger checks its result against them.
    int64_t minimum = 0, maximum = 0;
    int scale = 0;       // decimal places of a decimal
    double limit = 0;    // the magnitude a decimal stays below
    int precision = 18;  // digits of a decimal
    int length = 30;     // characters of a text; 0 for no limit
};

std::optional<TargetType> ParseTargetType(std::string_view written)
{
    std::string base;
    std::vector<int> sizes;
    size_t i = 0;
    // The name up to the bracket is lowercased, and the sizes follow it: "Decimal(10,2)" gives
    // "decimal" with the sizes 10 and 2.
    while (i < written.size() && written[i] != '(')
        base += char(std::tolower(static_cast<unsigned char>(written[i++])));
    bool unlimited = false;
    while (i < written.size()) {
        // Steps over the opening bracket on the first pass and over a comma on later ones.
        ++i;
        std::string number;
        while (i < written.size() && written[i] != ',' && written[i] != ')')
            number += written[i++];
        if (number == "max" || number == "MAX")
            unlimited = true;
        else
            sizes.push_back(std::atoi(number.c_str()));
        if (i < written.size() && written[i] == ')')
            break;
    }
    const std::optional<SystemType> known = SystemTypeNamed(base);
    if (!known)
        return std::nullopt;
    TargetType t;
    t.name = base;
    t.minimum = known->minimum;
    t.maximum = known->maximum;
    switch (known->kind) {
    case SystemType::Integer: t.kind = TargetType::Integer; break;
    case SystemType::Float: t.kind = TargetType::Float; break;
    case SystemType::Decimal: {
        const bool money = base.find("money") != std::string::npos;
        t.kind = TargetType::Decimal;
        // Money types have a fixed 4 places and 19 digits. Other decimals take the sizes written,
        // with 18 digits and no places as the default.
        t.scale = money ? 4 : sizes.size() > 1 ? sizes[1] : 0;
        t.precision = money ? 19 : sizes.empty() ? 18 : sizes[0];
        t.name = "numeric";
        // For decimal(10,2) the limit is ten to the 8th, so 99999999.99 still fits and 100000000
        // does not.
        t.limit = std::pow(10.0, t.precision - t.scale);
        break;
    }
    case SystemType::Text:
        t.kind = TargetType::Text;
        // A length of 0 stands for no limit: for (max) and for the types with "text" in their
        // name. A text type written without a length gets 30 characters.
        t.length = unlimited || base.find("text") != std::string::npos ? 0 : sizes.empty() ? 30 : sizes[0];
        break;
    case SystemType::Date: t.kind = TargetType::Date; break;
    case SystemType::DateTime: t.kind = TargetType::DateTimeKind; break;
    }
    return t;
}

// The whole part of value, none when it lies outside the 64-bit range.
std::optional<int64_t> WholeNumber(double value)
{
    const double whole = std::trunc(value);
    // Written as a negation so that NaN, for which every comparison is false, also gives none. The
    // upper bound is excluded because it is exactly two to the 63rd, one more than the largest
    // value.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return int64_t(whole);
}

void Overflow(sqlite3_context* ctx, const std::string& type)
{
    const std::string message = "Arithmetic overflow error converting expression to data type " + type + ".";
    // SQLite copies the message, so the local string may go away. The caller must return without
    // setting another result, which would replace the error.
    sqlite3_result_error(ctx, message.c_str(), -1);
}

// The message leaves the value out: it may be a password or personal data.
void ConvertFailed(sqlite3_context* ctx, const TargetType& type)
{
    std::string message;
    if (type.kind == TargetType::Integer)
        message = "Conversion failed when converting the nvarchar value '...' to data type " + type.name + ".";
    else
        message = "Error converting data type nvarchar to " + type.name + ".";
    sqlite3_result_error(ctx, message.c_str(), -1);
}

// A number with a fraction is cut toward zero, so 2.9 gives 2, while the text "2.9" fails because
// ParseInteger takes no point.
void ConvertToInteger(sqlite3_context* ctx, sqlite3_value* value, const TargetType& type)
{
    std::optional<int64_t> result;
    if (sqlite3_value_type(value) == SQLITE_INTEGER)
        result = sqlite3_value_int64(value);
    else if (sqlite3_value_type(value) == SQLITE_FLOAT)
        result = WholeNumber(sqlite3_value_double(value));
    else
        result = ParseInteger(Text(value));
    // A float too large for 64 bits is an overflow; a text that could not be read is a failed
    // conversion. The two give different messages.
    if (!result && sqlite3_value_type(value) == SQLITE_FLOAT)
        return Overflow(ctx, type.name);
    if (!result)
        return ConvertFailed(ctx, type);
    // Comes before the range check, so any number other than zero becomes 1 instead of
    // overflowing.
    if (type.name == "bit")
        result = *result != 0;
    if (*result < type.minimum || *result > type.maximum)
        return Overflow(ctx, type.name);
    sqlite3_result_int64(ctx, *result);
}

void ResultDecimal(sqlite3_context* ctx, double rounded, const TargetType& type)
{
    // Tested on the rounded value, since rounding can carry it over the limit: 99.995 as
    // decimal(4,2) becomes 100, which no longer fits.
    if (std::fabs(rounded) >= type.limit)
        return Overflow(ctx, "numeric");
    // Without decimal places the result is handed over as an integer, unless it lies outside 64
    // bits and has to stay a double.
    const std::optional<int64_t> whole = type.scale == 0 ? WholeNumber(rounded) : std::nullopt;
    if (whole)
        return sqlite3_result_int64(ctx, *whole);
    sqlite3_result_double(ctx, rounded);
}

void ConvertToNumber(sqlite3_context* ctx, sqlite3_value* value, const TargetType& type)
{
    // Most decimal texts are short: they round exactly without reading them as a double.
    if (type.kind == TargetType::Decimal && sqlite3_value_type(value) == SQLITE_TEXT)
        if (const auto d = ReadShortDecimal(Trimmed(Text(value)), false))
            if (const auto rounded = RoundShortDecimal(*d, type.scale))
                return ResultDecimal(ctx, *rounded, type);
    std::optional<double> result;
    if (IsNumber(value))
        result = sqlite3_value_double(value);
    else
        result = ParseFloat(Text(value), type.kind == TargetType::Float, type.kind == TargetType::Float);
    if (!result)
        return ConvertFailed(ctx, type);
    if (type.kind == TargetType::Float)
        return sqlite3_result_double(ctx, *result);
    ResultDecimal(ctx, RoundDecimal(*result, type.scale, false), type);
}

// Numbers and texts differ when they are too long: a number is never shortened to wrong digits,
// while a text is simply cut to the length.
void ConvertToText(sqlite3_context* ctx, sqlite3_value* value, const TargetType& type, int style)
{
    std::string text;
    if (IsNumber(value)) {
        text = sqlite3_value_type(value) == SQLITE_FLOAT ? FormatDouble(sqlite3_value_double(value))
                                                         : std::to_string(sqlite3_value_int64(value));
        if (type.length > 0 && text.size() > size_t(type.length)) {
            // A whole number too long for a char or varchar shows as "*"; every other case fails.
            if (sqlite3_value_type(value) == SQLITE_INTEGER && type.name.front() != 'n')
                return ResultText(ctx, "*");
            return Overflow(ctx, type.name);
        }
    } else {
        text = std::string(Text(value));
        // A style matters only for a text that reads as a date; other texts pass through
        // unchanged.
        if (IsKnownStyle(style) && sqlite3_value_type(value) == SQLITE_TEXT) {
            if (const auto date = ParseDateTime(text))
                text = FormatDateTime(*date, style);
        }
    }
    if (type.length > 0) {
        // The length counts characters, not bytes, so the cut is made on code points and never
        // splits one.
        const std::u32string chars = Decode(text);
        if (chars.size() > size_t(type.length))
            text = Encode(std::u32string_view(chars).substr(0, size_t(type.length)));
    }
    ResultText(ctx, text);
}

void ConvertToDate(sqlite3_context* ctx, sqlite3_value* value, const TargetType& type)
{
    // A whole number is read through its text as well, so 20240305 works as the date 2024-03-05.
    const auto date = ParseDateTime(Text(value));
    if (!date)
        return sqlite3_result_error(ctx, kDateError, -1);
    // Both kinds become text: a date loses its time, and a datetime is written to the second
    // without its milliseconds.
    ResultText(ctx, type.kind == TargetType::Date ? FormatDateTime(*date, 23) : FormatDateTime(*date, 120));
}

// SQLite calls this when it drops the type that ConvertFunction attached to the first argument.
void DeleteTargetType(void* p)
{
    delete static_cast<TargetType*>(p);
}

// rg_convert(type, value[, style]): the dialect's CONVERT and CAST.
void ConvertFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // While the type argument is a constant, SQLite can keep the parsed type from row to row, so
    // it is not parsed again for each one.
    auto* type = static_cast<TargetType*>(sqlite3_get_auxdata(ctx, 0));
    if (!type) {
        const auto parsed = ParseTargetType(Text(argv[0]));
        // An unknown type is reported before the value is looked at, so it fails even for a NULL
        // value.
        if (!parsed) {
            const std::string message = "Type " + std::string(Text(argv[0])) + " is not a defined system type.";
            return sqlite3_result_error(ctx, message.c_str(), -1);
        }
        type = new TargetType(*parsed);
        sqlite3_set_auxdata(ctx, 0, type, DeleteTargetType);
        // SQLite may discard the data at once and has then already run DeleteTargetType on it. The
        // pointer is therefore fetched again; using the one from new could touch freed memory.
        type = static_cast<TargetType*>(sqlite3_get_auxdata(ctx, 0));
        if (!type)
            return sqlite3_result_error_nomem(ctx);
    }
    sqlite3_value* value = argv[1];
    if (IsNull(value))
        return sqlite3_result_null(ctx);
    switch (type->kind) {
    case TargetType::Integer: return ConvertToInteger(ctx, value, *type);
    case TargetType::Float:
    case TargetType::Decimal: return ConvertToNumber(ctx, value, *type);
    case TargetType::Text: return ConvertToText(ctx, value, *type, argc > 2 ? sqlite3_value_int(argv[2]) : 0);
    // The remaining kinds are the two date kinds, which ConvertToDate tells apart.
    default: return ConvertToDate(ctx, value, *type);
    }
}

// ---- + ------------------------------------------------------------------------

// Joins two texts, on the stack when they are short, as most are.
void ResultJoined(sqlite3_context* ctx, std::string_view a, std::string_view b)
{
    constexpr size_t kShort = 256;
    // This test also guards the buffer below: whatever gets past it fits in kShort bytes.
    if (a.size() + b.size() > kShort)
        return ResultText(ctx, std::string(a) + std::string(b));
    char joined[kShort];
    std::copy(a.begin(), a.end(), joined);
    std::copy(b.begin(), b.end(), joined + a.size());
    // The copy is required, because the buffer ends with this function.
    sqlite3_result_text(ctx, joined, int(a.size() + b.size()), SQLITE_TRANSIENT);
}

enum class Operator { Plus, Minus, Times, Divide, Modulo };

const char* OperatorName(Operator op)
{
    // Indexed by the enum's value, so the names must keep the order of Operator.
    static const char* const names[] = {"add", "subtract", "multiply", "divide", "modulo"};
    return names[int(op)];
}

bool FitsInt(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Whole numbers within the int range compute as int, others as bigint, each
// failing when the result leaves its range.
void IntegerArithmetic(sqlite3_context* ctx, Operator op, int64_t x, int64_t y)
{
    int64_t result = 0;
    bool overflow = false;
    switch (op) {
    case Operator::Plus: overflow = __builtin_add_overflow(x, y, &result); break;
    case Operator::Minus: overflow = __builtin_sub_overflow(x, y, &result); break;
    case Operator::Times: overflow = __builtin_mul_overflow(x, y, &result); break;
    case Operator::Divide:
    case Operator::Modulo:
        if (y == 0)
            return sqlite3_result_error(ctx, "Divide by zero error encountered.", -1);
        // The lowest 64-bit number divided by -1 has no 64-bit quotient, and the division itself
        // would be undefined, so it must not be carried out.
        overflow = x == std::numeric_limits<int64_t>::min() && y == -1;
        result = overflow ? 0 : op == Operator::Divide ? x / y : x % y;
        break;
    }
    // The operands, not the result, decide the range: 2147483647 + 1 fails as int, while
    // 2147483648 + 1 is computed as bigint.
    const bool ints = FitsInt(x) && FitsInt(y);
    if (overflow || (ints && !FitsInt(result)))
        return Overflow(ctx, ints ? "int" : "bigint");
    sqlite3_result_int64(ctx, result);
}

void FloatArithmetic(sqlite3_context* ctx, Operator op, double x, double y)
{
    if ((op == Operator::Divide || op == Operator::Modulo) && y == 0)
        return sqlite3_result_error(ctx, "Divide by zero error encountered.", -1);
    double result = 0;
    switch (op) {
    case Operator::Plus: result = x + y; break;
    case Operator::Minus: result = x - y; break;
    case Operator::Times: result = x * y; break;
    case Operator::Divide: result = x / y; break;
    case Operator::Modulo: result = std::fmod(x, y); break;
    }
    // A result beyond the range of a double is reported here instead of passing on an infinity.
    if (!std::isfinite(result))
        return Overflow(ctx, "float");
    sqlite3_result_double(ctx, result);
}

// rg_plus, rg_minus, rg_times, rg_divide, rg_modulo: the dialect's
// arithmetic. Two texts join under +; a number with a text converts the text
// to the number's type and fails when it is not a number.
template <Operator op>
void ArithmeticFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    if (IsNull(a) || IsNull(b))
        return sqlite3_result_null(ctx);
    // Two texts are never read as numbers: '1' + '2' gives '12', and the other operators refuse
    // them.
    if (!IsNumber(a) && !IsNumber(b)) {
        if (op == Operator::Plus)
            return ResultJoined(ctx, Text(a), Text(b));
        const std::string message =
            std::string("Operand data type nvarchar is invalid for ") + OperatorName(op) + " operator.";
        return sqlite3_result_error(ctx, message.c_str(), -1);
    }
    // A text does not count as a float here, so it takes the type of the number beside it: '5' + 1
    // gives 6, '2.5' + 1 fails as no int, and '2.5' + 1.0 gives 3.5.
    const bool integers = sqlite3_value_type(a) != SQLITE_FLOAT && sqlite3_value_type(b) != SQLITE_FLOAT;
    if (integers) {
        int64_t x = 0, y = 0;
        for (sqlite3_value* v : {a, b}) {
            std::optional<int64_t> n =
                IsNumber(v) ? std::optional<int64_t>(sqlite3_value_int64(v)) : ParseInteger(Text(v));
            if (!n)
                return ConvertFailed(ctx, TargetType{TargetType::Integer, "int"});
            (v == a ? x : y) = *n;
        }
        return IntegerArithmetic(ctx, op, x, y);
    }
    double x = 0, y = 0;
    for (sqlite3_value* v : {a, b}) {
        std::optional<double> n =
            IsNumber(v) ? std::optional<double>(sqlite3_value_double(v)) : ParseFloat(Text(v), true, true);
        if (!n)
            return ConvertFailed(ctx, TargetType{TargetType::Float, "float"});
        (v == a ? x : y) = *n;
    }
    FloatArithmetic(ctx, op, x, y);
}

// ---- scalar subqueries -----------------------------------------------------

struct SingleValue {
    // SQLite hands this state out filled with zeros, so it starts with no value and no rows and
    // needs no constructor.
    sqlite3_value* value;
    int64_t rows;
};

// rg_single(x): the one value of a scalar subquery; a second row fails.
void SingleStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* state = static_cast<SingleValue*>(sqlite3_aggregate_context(ctx, sizeof(SingleValue)));
    if (!state)
        return sqlite3_result_error_nomem(ctx);
    // Rows are counted whatever they hold, so a second row fails even when it is NULL or equal to
    // the first.
    if (++state->rows > 1)
        return sqlite3_result_error(ctx,
                                    "Subquery returned more than 1 value. This is not permitted when the subquery "
                                    "follows =, !=, <, <= , >, >= or when the subquery is used as an expression.",
                                    -1);
    // The argument is valid only during this call, so a copy is kept; SingleFinal frees it.
    state->value = sqlite3_value_dup(argv[0]);
}

void SingleFinal(sqlite3_context* ctx)
{
    // The size 0 asks for the existing state without creating one. When the subquery gave no row
    // there is none, and the result is NULL.
    auto* state = static_cast<SingleValue*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->value)
        return sqlite3_result_null(ctx);
    // SQLite takes its own copy of the value, which is why it can be freed on the next line.
    sqlite3_result_value(ctx, state->value);
    sqlite3_value_free(state->value);
}

// ---- text functions ------------------------------------------------------------

std::u32string_view WithoutTrailingBlanks(std::u32string_view s)
{
    while (!s.empty() && s.back() == U' ')
        s.remove_suffix(1);
    return s;
}

void LenFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::string_view text = Text(argv[0]);
    // An ASCII text, as room numbers are, has a character a byte: no decoding.
    if (IsAscii(text)) {
        // Trailing blanks do not count: "ab  " has length 2, and a text of blanks alone has 0.
        const size_t last = text.find_last_not_of(' ');
        return sqlite3_result_int64(ctx, last == std::string_view::npos ? 0 : int64_t(last + 1));
    }
    // The view refers to a decoded temporary, so its size must be taken within this same
    // expression.
    sqlite3_result_int64(ctx, int64_t(WithoutTrailingBlanks(Decode(text)).size()));
}

// On a negative length this sets the error and returns false, and the caller must then leave
// without a result. Zero is allowed.
bool LengthArgument(sqlite3_context* ctx, sqlite3_value* v, const char* function, int64_t& length)
{
    length = sqlite3_value_int64(v);
    if (length >= 0)
        return true;
    const std::string message = std::string("Invalid length parameter passed to the ") + function + " function.";
    sqlite3_result_error(ctx, message.c_str(), -1);
    return false;
}

// Characters [first, first + count) of s, positions counted from 1 and clipped to the text.
std::string CharSlice(std::string_view s, int64_t first, int64_t count)
{
    const std::u32string chars = Decode(s);
    // A start before the text uses up part of the count: for "abcdef" with first 0 and count 3,
    // begin is 1 and end is 3, which gives "ab".
    const int64_t begin = std::max<int64_t>(first, 1);
    int64_t last = 0;
    // A sum outside 64 bits is held at the nearest limit, so a huge count simply means the rest of
    // the text.
    if (__builtin_add_overflow(first, count, &last))
        last = count > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    const int64_t end = std::min<int64_t>(last, int64_t(chars.size()) + 1);
    if (end <= begin)
        return std::string();
    return Encode(std::u32string_view(chars).substr(size_t(begin - 1), size_t(end - begin)));
}

void SubstringFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int64_t count = 0;
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2]))
        return sqlite3_result_null(ctx);
    if (LengthArgument(ctx, argv[2], "substring", count))
        ResultText(ctx, CharSlice(Text(argv[0]), sqlite3_value_int64(argv[1]), count));
}

void LeftFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int64_t count = 0;
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (LengthArgument(ctx, argv[1], "left", count))
        ResultText(ctx, CharSlice(Text(argv[0]), 1, count));
}

void RightFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int64_t count = 0;
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (!LengthArgument(ctx, argv[1], "right", count))
        return;
    const int64_t length = int64_t(Decode(Text(argv[0])).size());
    // For "abcde" and 2 the start is 5 - 2 + 1 = 4, giving "de". A count longer than the text
    // starts at 1 and returns all of it.
    ResultText(ctx, CharSlice(Text(argv[0]), std::max<int64_t>(length - count + 1, 1), count));
}

// Position of needle in haystack under the collation's case rules, from 0; npos when absent.
size_t FindFolded(const std::u32string& haystack, const std::u32string& needle, size_t from)
{
    return Folded(haystack).find(Folded(needle), from);
}

void CharIndexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    const std::u32string needle = Decode(Text(argv[0]));
    const std::u32string haystack = Decode(Text(argv[1]));
    // Starts below 1 count as 1.
    const int64_t start = argc > 2 ? std::max<int64_t>(sqlite3_value_int64(argv[2]), 1) : 1;
    // An empty needle is never found, and neither is anything from a start past the end.
    if (needle.empty() || size_t(start) > haystack.size())
        return sqlite3_result_int64(ctx, 0);
    const size_t at = FindFolded(haystack, needle, size_t(start - 1));
    // The position counts from the beginning of the text, not from start: "b" in "abcb" from 3
    // gives 4. 0 means not found.
    sqlite3_result_int64(ctx, at == std::u32string::npos ? 0 : int64_t(at) + 1);
}

void ReplaceFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2]))
        return sqlite3_result_null(ctx);
    const std::u32string text = Decode(Text(argv[0]));
    const std::u32string pattern = Folded(Decode(Text(argv[1])));
    // An empty pattern would match at each position without moving forward, and the loop below
    // would not end.
    if (pattern.empty())
        return ResultText(ctx, std::string(Text(argv[0])));
    const std::u32string replacement = Decode(Text(argv[2]));
    const std::u32string folded = Folded(text);
    std::u32string result;
    size_t from = 0;
    // The search runs on the folded copy, but the kept pieces come from the original, so they keep
    // their case: replacing "x" by "-" in "aXbx" gives "a-b-". Each search starts after the last
    // match, so inserted text is not searched again.
    for (size_t at; (at = folded.find(pattern, from)) != std::u32string::npos; from = at + pattern.size()) {
        result.append(text, from, at - from);
        result += replacement;
    }
    result.append(text, from, std::u32string::npos);
    ResultText(ctx, Encode(result));
}

void CaseFunction(sqlite3_context* ctx, sqlite3_value* v, bool upper)
{
    if (IsNull(v))
        return sqlite3_result_null(ctx);
    std::u32string chars = Decode(Text(v));
    // Each character maps to exactly one, so the length stays the same and "ß" stays as it is.
    for (char32_t& c : chars)
        c = char32_t(upper ? u_toupper(UChar32(c)) : u_tolower(UChar32(c)));
    ResultText(ctx, Encode(chars));
}

void UpperFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    CaseFunction(ctx, argv[0], true);
}

void LowerFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    CaseFunction(ctx, argv[0], false);
}

// str(x[, length[, decimals]]): right-aligned in length characters, "*" when it does not fit.
void StrFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto number = IsNumber(argv[0]) ? std::optional<double>(sqlite3_value_double(argv[0]))
                                          : ParseFloat(Text(argv[0]), false, true);
    if (!number)
        return ConvertFailed(ctx, TargetType{TargetType::Float, "float"});
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    // Held to 0 through 16 places; a negative number of places counts as 0.
    const int decimals = argc > 2 ? std::clamp(sqlite3_value_int(argv[2]), 0, 16) : 0;
    if (length <= 0 || length > 8000)
        return sqlite3_result_null(ctx);
    // Rounded as a decimal before printing: 2.675 with 2 places gives 2.68, where printing the
    // double directly would give 2.67.
    std::string text = PrintNumber("%.*f", decimals, RoundDecimal(*number, decimals, false));
    // A number that does not fit becomes a full row of stars, 1234 in 3 characters giving "***".
    // This also keeps the subtraction below from going under zero.
    if (int(text.size()) > length)
        text = std::string(size_t(length), '*');
    ResultText(ctx, std::string(size_t(length) - text.size(), ' ') + text);
}

void IsNumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (IsNull(v) || IsNumber(v))
        return sqlite3_result_int(ctx, IsNull(v) ? 0 : 1);
    std::string s(Trimmed(Text(v)));
    // One currency sign or sign may lead, and commas are dropped wherever they stand, so
    // "$1,234.50" counts as a number.
    if (!s.empty() && (s.front() == '$' || s.front() == '+' || s.front() == '-'))
        s.erase(0, 1);
    std::erase(s, ',');
    // When nothing is left, the text was either blank, which gives 0, or only such marks, as "$"
    // or ",", which give 1.
    sqlite3_result_int(ctx, s.empty() ? !Trimmed(Text(v)).empty() : IsDecimalText(s, true));
}

void RoundFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int digits = sqlite3_value_int(argv[1]);
    const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    // A whole number has nothing to round at zero or more places. Returning it directly also
    // avoids a double, which cannot hold every 64-bit integer exactly.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && digits >= 0)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const auto number = IsNumber(argv[0]) ? std::optional<double>(sqlite3_value_double(argv[0]))
                                          : ParseFloat(Text(argv[0]), false, true);
    if (!number)
        return ConvertFailed(ctx, TargetType{TargetType::Float, "float"});
    const double rounded = RoundDecimal(*number, digits, truncate);
    // The result keeps the kind of its argument: 1250 at -2 places gives the integer 1300, while
    // floats and texts give a float.
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER)
        return sqlite3_result_double(ctx, rounded);
    const std::optional<int64_t> whole = WholeNumber(rounded);
    if (!whole)
        return Overflow(ctx, "bigint");
    sqlite3_result_int64(ctx, *whole);
}

// ---- dates and ids ----------------------------------------------------------

void GetDateFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0. The time is local and in whole seconds.
    DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
    ResultText(ctx, FormatDateTime(t, 120));
}

// newid(): a random identifier in the form XXXXXXXX-XXXX-4XXX-XXXX-XXXXXXXXXXXX.
void NewIdFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    unsigned char bytes[16];
    sqlite3_randomness(sizeof bytes, bytes);
    // Sets the version digit to 4, and the next line sets the variant bits, so the fourth group
    // begins with 8, 9, A or B. The remaining bits stay random.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    static const char digits[] = "0123456789ABCDEF";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id += '-';
        id += digits[bytes[i] >> 4];
        id += digits[bytes[i] & 0x0F];
    }
    ResultText(ctx, id);
}

// ---- LIKE --------------------------------------------------------------------

// The business dialect's LIKE: % and _, [abc], [a-z] and [^abc] classes, an
// optional escape character; case and width are ignored as the collation does.
class LikeMatcher {
public:
    // The pattern and the text are folded here, but the escape is compared as it comes, so the
    // caller must pass it folded.
    LikeMatcher(std::u32string pattern, std::u32string text, char32_t escape)
        : p_(Folded(std::move(pattern))), t_(Folded(std::move(text))), escape_(escape)
    {
    }

    // Classic wildcard matching: on a mismatch, go back to the last % and let
    // it take one more character.
    bool Match() const
    {
        size_t pi = 0, ti = 0;
        // Only the last % needs remembering, since it can take over whatever an earlier one might
        // have absorbed. For "a%bc" and "abxbc", the first "b" matches, "x" does not fit "c", and
        // the search resumes from the % until the later "bc" matches.
        size_t starP = std::u32string::npos, starT = 0;
        while (ti < t_.size()) {
            // A % chosen as the escape character is no wildcard here and goes on to MatchOne.
            if (pi < p_.size() && p_[pi] == U'%' && p_[pi] != escape_) {
                starP = ++pi;
                starT = ti;
                continue;
            }
            size_t next = 0;
            if (pi < p_.size() && MatchOne(pi, t_[ti], next)) {
                pi = next;
                ++ti;
                continue;
            }
            // Without an earlier % there is nothing to extend, so the mismatch is final.
            if (starP == std::u32string::npos)
                return false;
            pi = starP;
            ti = ++starT;
        }
        // At the end of the text, remaining % signs match nothing at all; any other remaining
        // element still needs a character.
        while (pi < p_.size() && p_[pi] == U'%')
            ++pi;
        return pi == p_.size();
    }

private:
    // Whether the pattern element at pi matches c; next is the element after it.
    bool MatchOne(size_t pi, char32_t c, size_t& next) const
    {
        const char32_t p = p_[pi];
        next = pi + 1;
        // After the escape, the next character stands for itself. An escape at the very end has
        // nothing to protect and falls through to the tests below.
        if (p == escape_ && pi + 1 < p_.size()) {
            next = pi + 2;
            return p_[pi + 1] == c;
        }
        if (p == U'_')
            return true;
        // A "[" that is never closed is an ordinary character.
        if (p == U'[' && ClassEnd(pi) != 0) {
            next = ClassEnd(pi) + 1;
            return InClass(pi + 1, next - 1, c);
        }
        return p == c;
    }

    // Index of the "]" closing the class opened at pi, 0 when there is none.
    size_t ClassEnd(size_t pi) const
    {
        // The search skips the first character of the class, so "[]]" is a class holding "]". A
        // closing bracket therefore lies at index 2 or later, which leaves 0 free to mean none.
        const size_t end = p_.find(U']', pi + 2);
        return end == std::u32string::npos ? 0 : end;
    }

    bool InClass(size_t from, size_t to, char32_t c) const
    {
        bool negate = from < to && p_[from] == U'^';
        if (negate)
            ++from;
        bool found = false;
        for (size_t k = from; k < to; ++k) {
            // A "-" makes a range only with a character on each side inside the class; at the
            // beginning or end it stands for itself. Both ends are already folded, and the
            // comparison goes by code point.
            if (k + 2 < to && p_[k + 1] == U'-') {
                found = found || (c >= p_[k] && c <= p_[k + 2]);
                k += 2;
            } else {
                found = found || c == p_[k];
            }
        }
        // Flips the answer for a class that begins with "^".
        return found != negate;
    }

    std::u32string p_, t_;
    char32_t escape_;
};

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite turns x LIKE y into like(y, x), so the pattern is the first argument and the text the
    // second.
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    // Stands for no escape: Decode yields at most 21 bits, so no character equals it.
    char32_t escape = 0xFFFFFFFF;
    if (argc > 2) {
        const std::u32string e = Decode(Text(argv[2]));
        // The escape must be exactly one character; an empty or NULL one fails as well.
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "The invalid escape character was specified in a LIKE predicate.", -1);
        escape = Fold(e[0]);
    }
    sqlite3_result_int(ctx, LikeMatcher(Decode(Text(argv[0])), Decode(Text(argv[1])), escape).Match());
}

// ---- index ranges of a prefix LIKE ------------------------------------------------

// rg_fold(x): x folded as LIKE folds it. A text matches "prefix%" only when its
// fold begins with the fold of the prefix, so an index on rg_fold(column)
// serves the lookup with rg_fold(column) BETWEEN rg_like_low(pattern) AND
// rg_like_high(pattern).
void FoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::string_view text = Text(argv[0]);
    // Both paths must give the same fold for the same text. Indexes store these values, so a
    // change to the folding would leave existing indexes out of step with new lookups.
    if (!IsAscii(text))
        return ResultText(ctx, Encode(Folded(Decode(text))));
    std::string folded(text);  // ASCII folds letter by letter
    for (char& c : folded)
        c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    ResultText(ctx, folded);
}

// The folded characters a pattern begins with, up to its first wildcard or
// class; the escape character, the optional second argument, takes the one
// after it as a character.
std::string LikePrefix(int argc, sqlite3_value** argv)
{
    const std::u32string pattern = Folded(Decode(Text(argv[0])));
    const std::u32string escape = argc > 1 ? Decode(Text(argv[1])) : std::u32string();
    // An escape that is not exactly one character counts as none here; reporting it is left to
    // LikeFunction.
    const char32_t escapeChar = escape.size() == 1 ? Fold(escape[0]) : 0xFFFFFFFF;
    std::u32string prefix;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // With "!" as the escape, "a!_b%" gives the prefix "a_b". Stopping early, as at an escape
        // at the end or an unclosed "[", is harmless: a shorter prefix only widens the range.
        if (pattern[i] == escapeChar && i + 1 < pattern.size())
            prefix += pattern[++i];
        else if (pattern[i] == escapeChar || pattern[i] == U'%' || pattern[i] == U'_' || pattern[i] == U'[')
            break;
        else
            prefix += pattern[i];
    }
    return Encode(prefix);
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    return std::any_of(argv, argv + argc, IsNull);
}

void LikeLowFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The prefix itself is the smallest text that begins with it. The range only narrows the
    // search: "ab%c" also covers "abx", so the LIKE itself must still be tested.
    ResultText(ctx, LikePrefix(argc, argv));
}

// The prefix and a byte 0xFF, which no folded text holds: every folded text
// that begins with the prefix lies between the two bounds, inclusive. For an
// empty prefix a blob, which sorts after every text.
void LikeHighFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::string prefix = LikePrefix(argc, argv);
    if (prefix.empty())
        return sqlite3_result_zeroblob(ctx, 0);
    ResultText(ctx, prefix + '\xFF');
}

// ---- registration ------------------------------------------------------------

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

void Add(sqlite3* db, const char* name, int argc, Function f, bool deterministic = true)
{
    // The flag allows SQLite to reuse a result for equal arguments and to accept the function in
    // an index.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, argc, flags, nullptr, f, nullptr, nullptr, nullptr);
}

}  // namespace

// Functions belong to a connection, so this has to run on each one before it prepares a statement
// that uses them. Names that SQLite also has, such as like, replace, upper and round, take the
// place of the built-in ones for the argument counts given here.
void RegisterSqlFunctions(sqlite3* db)
{
    RegisterCollation(db);
    Add(db, "rg_plus", 2, ArithmeticFunction<Operator::Plus>);
    Add(db, "rg_minus", 2, ArithmeticFunction<Operator::Minus>);
    Add(db, "rg_times", 2, ArithmeticFunction<Operator::Times>);
    Add(db, "rg_divide", 2, ArithmeticFunction<Operator::Divide>);
    Add(db, "rg_modulo", 2, ArithmeticFunction<Operator::Modulo>);
    Add(db, "rg_convert", 2, ConvertFunction);
    Add(db, "rg_convert", 3, ConvertFunction);
    // Registered directly instead of through Add, because an aggregate has a step and a final
    // function in place of a plain one.
    sqlite3_create_function_v2(db, "rg_single", 1, SQLITE_UTF8, nullptr, nullptr, SingleStep, SingleFinal, nullptr);
    Add(db, "len", 1, LenFunction);
    Add(db, "substring", 3, SubstringFunction);
    Add(db, "left", 2, LeftFunction);
    Add(db, "right", 2, RightFunction);
    Add(db, "charindex", 2, CharIndexFunction);
    Add(db, "charindex", 3, CharIndexFunction);
    Add(db, "replace", 3, ReplaceFunction);
    Add(db, "upper", 1, UpperFunction);
    Add(db, "lower", 1, LowerFunction);
    Add(db, "str", 1, StrFunction);
    Add(db, "str", 2, StrFunction);
    Add(db, "str", 3, StrFunction);
    Add(db, "isnumeric", 1, IsNumericFunction);
    Add(db, "round", 2, RoundFunction);
    Add(db, "round", 3, RoundFunction);
    // Not marked deterministic, and neither is newid: SQLite could otherwise reuse one value where
    // each call must give its own.
    Add(db, "getdate", 0, GetDateFunction, false);
    Add(db, "newid", 0, NewIdFunction, false);
    Add(db, "like", 2, LikeFunction);
    Add(db, "like", 3, LikeFunction);
    // Indexes hold rg_fold's values: it is innocuous as well.
    sqlite3_create_function_v2(db, "rg_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               FoldFunction, nullptr, nullptr, nullptr);
    // The second argument is the optional escape character, so each count is registered
    // separately.
    for (const int argc : {1, 2}) {
        Add(db, "rg_like_low", argc, LikeLowFunction);
        Add(db, "rg_like_high", argc, LikeHighFunction);
    }
}

}  // namespace rowgate
