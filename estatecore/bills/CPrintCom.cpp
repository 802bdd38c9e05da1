#include "estatecore/bills/CPrintCom.h"

#include <algorithm>

namespace {

const char kDigitWords[] = "零壹贰叁肆伍陆柒捌玖";
const char kUnitWords[] = "圆拾佰仟万拾佰仟亿拾佰仟万拾佰仟";
constexpr int kMaxIntegerDigits = 16;

CString Word(const char* words, int index)
{
    return CString(words).Mid(index, 1);
}

BOOL AllDigits(const CString& text)
{
    return text.SpanIncluding("0123456789").GetLength() == text.GetLength() ? TRUE : FALSE;
}

// The integer part from the units place upward; each group of four places
// names 万 or 亿 only when one of its digits is not zero, or for the units.
CString IntegerWords(const CString& digits)
{
    if (digits == "0")
        return "零圆";
    CString words;
    const int count = digits.GetLength();
    for (int k = 0; k < count; ++k) {
        const TCHAR digit = digits[count - 1 - k];
        const CString unit = Word(kUnitWords, k);
        if (digit != '0') {
            words = Word(kDigitWords, digit - '0') + unit + words;
        } else if (k % 4 == 0) {
            const CString group = digits.Mid(std::max(0, count - k - 4), std::min(4, count - k));
            if (k == 0 || group.SpanIncluding("0").GetLength() != group.GetLength())
                words = unit + words;
        } else if (digits[count - k] != '0') {
            words = "零" + words;
        }
    }
    return words;
}

}  // namespace

BOOL CPrintCom::GetBigMoney(CString amount, CString& capitals)
{
    amount.Trim();
    if (amount.IsEmpty()) {
        capitals.Empty();
        return TRUE;
    }
    amount.TrimLeft('0');
    const int point = amount.Find('.');
    if (point >= 0)
        amount.TrimRight('0');
    if (amount.IsEmpty())
        amount = "0";
    if (amount[0] == '.')
        amount = "0" + amount;
    const int dot = amount.Find('.');
    const CString integer = dot >= 0 ? amount.Left(dot) : amount;
    const CString decimals = dot >= 0 ? amount.Mid(dot + 1) : CString();
    if (integer.IsEmpty() || integer.GetLength() > kMaxIntegerDigits || !AllDigits(integer) || !AllDigits(decimals))
        return FALSE;

    CString words = IntegerWords(integer);
    BOOL anyDecimal = FALSE;
    for (int place = 0; place < 2 && place < decimals.GetLength(); ++place) {
        const TCHAR digit = decimals[place];
        if (digit == '0')
            continue;
        if (place == 1 && decimals[0] == '0')
            words += "零";
        words += Word(kDigitWords, digit - '0') + (place == 0 ? "角" : "分");
        anyDecimal = TRUE;
    }
    if (!anyDecimal)
        words += "整";
    capitals = words;
    return TRUE;
}

BOOL CPrintCom::CanPrintSheets(CString& reason)
{
    reason = "本系统尚不能通过电子表格模板打印收据，请在打印设置中改用直接打印。";
    return FALSE;
}

BOOL CPrintCom::PrintFY(CString, CString, CString& reason)
{
    return CanPrintSheets(reason);
}
