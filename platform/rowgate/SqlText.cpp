/*
 * Readies values for SQL texts: quotes are doubled through DoubleQuotes, which the LIKE functions
 * call last, after putting in their backslashes.
 */
#include "platform/rowgate/SqlText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

CString DoubleQuotes(CString text)
{
    text.Replace("'", "''");
    return text;
}

CString FormatQuoted(const char* format, const CString& value)
{
    CString sql;
    sql.Format(format, DoubleQuotes(value));
    return sql;
}

CString LikeLiteral(const CString& text)
{
    CString escaped = text;
    // Backslashes go first: doubled last, the "\%" made from "%" would become "\\%", a plain
    // backslash followed by a live wildcard.
    escaped.Replace("\\", "\\\\");
    escaped.Replace("%", "\\%");
    escaped.Replace("_", "\\_");
    escaped.Replace("[", "\\[");
    return DoubleQuotes(escaped);
}

CString LikeWildcards(const CString& text)
{
    CString escaped = text;
    escaped.Replace("\\", "\\\\");
    escaped.Replace("[", "\\[");
    return DoubleQuotes(escaped);
}

int LeadingNumber(const CString& text)
{
    const std::string digits = text.toStdString();
    // Read wide, then clamped: "99999999999" gives INT_MAX instead of a wrapped number.
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
