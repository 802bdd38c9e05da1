/*
 * Escapes values for SQL literals and LIKE patterns, and reads leading numbers.
 */
#include "estatecore/core/SqlText.h"

#include <cstdlib>

CString DoubleQuotes(CString text)
{
    text.Replace("'", "''");
    return text;
}

CString LikeLiteral(const CString& text)
{
    CString escaped = text;
    // The backslash goes first, or those added below would be doubled.
    escaped.Replace("\\", "\\\\");
    escaped.Replace("%", "\\%");
    escaped.Replace("_", "\\_");
    return DoubleQuotes(escaped);
}

int LeadingNumber(const CString& text)
{
    return std::atoi(text.toStdString().c_str());
}
