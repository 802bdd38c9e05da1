/*
 * Checks length and digits before converting, so the conversion cannot throw, and writes value
 * only on success.
 */
#include "estatecore/core/BillNumber.h"

#include <string>

BOOL ReadBillNumber(const CString& text, int& value)
{
    const std::string digits = text.toStdString();
    // Ten digits always fit a long long: 9999999999 passes here and fails the comparison below.
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return FALSE;
    const long long number = digits.empty() ? 0 : std::stoll(digits);
    if (number > kLastBillNumber)
        return FALSE;
    value = static_cast<int>(number);
    return TRUE;
}
