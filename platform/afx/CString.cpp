/*
 * Implements the text and byte string operations on top of QString and std::string. Positions and
 * counts from callers are mostly clamped or checked here first, because Qt gives negative or
 * oversized values meanings of its own. Editing methods change the string in place and return
 * either the string, for chaining, or a count or length, while extracting methods build a new
 * string.
 */
#include "platform/afx/CString.h"

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <ostream>

namespace {

bool inSet(QChar ch, const QString& set)
{
    return set.contains(ch);
}

// The predicate decides what to strip, so the whitespace, single character and set versions share
// this loop. Text made up wholly of trimmed characters gives an empty result.
QString trimmedLeft(const QString& text, auto&& trims)
{
    qsizetype i = 0;
    while (i < text.size() && trims(text[i]))
        ++i;
    return text.mid(i);
}

QString trimmedRight(const QString& text, auto&& trims)
{
    qsizetype end = text.size();
    while (end > 0 && trims(text[end - 1]))
        --end;
    return text.left(end);
}

}  // namespace

CString::CString(const char* utf8) : m_text(utf8 ? QString::fromUtf8(utf8) : QString()) {}

CString::CString(const char16_t* text) : m_text(text ? QString::fromUtf16(text) : QString()) {}

// Passing the size keeps zero bytes inside the text, where the pointer version stops at the first
// one.
CString::CString(const std::string& utf8) : m_text(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())))
{
}

// A negative repeat counts as zero and gives an empty string.
CString::CString(TCHAR ch, int repeat) : m_text(std::max(repeat, 0), QChar(ch)) {}

CString& CString::operator=(TCHAR ch)
{
    m_text = QString(QChar(ch));
    return *this;
}

// Allows the length itself as a result, since that is a valid place to cut or insert; it is not
// always a readable index.
int CString::clampIndex(int index) const
{
    return std::clamp(index, 0, GetLength());
}

TCHAR CString::GetAt(int index) const
{
    // Reading outside the text gives 0 rather than failing, so a result of 0 can also mean a bad
    // index.
    if (index < 0 || index >= GetLength())
        return 0;
    return m_text[index].unicode();
}

void CString::SetAt(int index, TCHAR ch)
{
    // A write outside the text is ignored; the string does not grow.
    if (index >= 0 && index < GetLength())
        m_text[index] = QChar(ch);
}

CString CString::Left(int count) const
{
    // QString::left returns the whole string for a negative count; clamping makes it empty
    // instead. Right needs the same guard.
    return CString(m_text.left(clampIndex(count)));
}

CString CString::Right(int count) const
{
    return CString(m_text.right(clampIndex(count)));
}

CString CString::Mid(int first) const
{
    return CString(m_text.mid(clampIndex(first)));
}

CString CString::Mid(int first, int count) const
{
    const int from = clampIndex(first);
    // The count is limited to what follows from: on "abcdef", Mid(4, 5) clamps 5 to 2 and gives
    // "ef".
    return CString(m_text.mid(from, std::clamp(count, 0, GetLength() - from)));
}

CString CString::SpanIncluding(const CString& charSet) const
{
    qsizetype n = 0;
    // An empty set matches nothing, so the result is empty; SpanExcluding then returns the whole
    // text.
    while (n < m_text.size() && inSet(m_text[n], charSet.m_text))
        ++n;
    return CString(m_text.left(n));
}

CString CString::SpanExcluding(const CString& charSet) const
{
    qsizetype n = 0;
    while (n < m_text.size() && !inSet(m_text[n], charSet.m_text))
        ++n;
    return CString(m_text.left(n));
}

// Callers begin with start at 0 and repeat until it is -1. On "a,,b" with ",", the calls give "a"
// with start 2, "b" with start 4, then an empty string with start -1. Runs of delimiters yield no
// empty tokens, so an empty result means the end.
CString CString::Tokenize(const CString& delimiters, int& start) const
{
    if (start < 0)
        return CString();
    qsizetype from = start;
    while (from < m_text.size() && inSet(m_text[from], delimiters.m_text))
        ++from;
    if (from >= m_text.size()) {
        start = -1;
        return CString();
    }
    qsizetype end = from;
    while (end < m_text.size() && !inSet(m_text[end], delimiters.m_text))
        ++end;
    // Steps over the delimiter that ended the token, but not past the length when the token was
    // last.
    start = static_cast<int>(std::min(end + 1, m_text.size()));
    return CString(m_text.mid(from, end - from));
}

int CString::Find(TCHAR ch, int start) const
{
    // QString::indexOf would count a negative start from the end of the text, so it is refused
    // here.
    if (start < 0 || start >= GetLength())
        return -1;
    return static_cast<int>(m_text.indexOf(QChar(ch), start));
}

int CString::Find(const CString& sub, int start) const
{
    // Unlike the character search, a start equal to the length is allowed, so an empty sub is
    // found there.
    if (start < 0 || start > GetLength())
        return -1;
    return static_cast<int>(m_text.indexOf(sub.m_text, start));
}

int CString::ReverseFind(TCHAR ch) const
{
    return static_cast<int>(m_text.lastIndexOf(QChar(ch)));
}

int CString::FindOneOf(const CString& charSet) const
{
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        if (inSet(m_text[i], charSet.m_text))
            return static_cast<int>(i);
    }
    return -1;
}

int CString::Replace(TCHAR oldCh, TCHAR newCh)
{
    // Must be counted before the replacement, which removes the occurrences.
    const int count = static_cast<int>(m_text.count(QChar(oldCh)));
    m_text.replace(QChar(oldCh), QChar(newCh));
    return count;
}

int CString::Replace(const CString& oldText, const CString& newText)
{
    // An empty pattern would match between all characters, so it is treated as nothing to replace.
    if (oldText.IsEmpty())
        return 0;
    const int count = static_cast<int>(m_text.count(oldText.m_text));
    m_text.replace(oldText.m_text, newText.m_text);
    return count;
}

int CString::Remove(TCHAR ch)
{
    const int count = static_cast<int>(m_text.count(QChar(ch)));
    m_text.remove(QChar(ch));
    return count;
}

int CString::Insert(int index, TCHAR ch)
{
    // QString::insert pads with spaces when the index is past the end; clamping appends instead.
    // Inserting "x" at 9 into "ab" gives "abx" and returns 3.
    m_text.insert(clampIndex(index), QChar(ch));
    return GetLength();
}

int CString::Insert(int index, const CString& text)
{
    m_text.insert(clampIndex(index), text.m_text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const int from = clampIndex(index);
    // Deleting 5 from index 4 of "abcdef" removes only the last 2 characters and returns 4.
    m_text.remove(from, std::clamp(count, 0, GetLength() - from));
    return GetLength();
}

CString& CString::TrimLeft()
{
    m_text = trimmedLeft(m_text, [](QChar c) { return c.isSpace(); });
    return *this;
}

CString& CString::TrimLeft(TCHAR ch)
{
    m_text = trimmedLeft(m_text, [ch](QChar c) { return c.unicode() == ch; });
    return *this;
}

CString& CString::TrimLeft(const CString& charSet)
{
    m_text = trimmedLeft(m_text, [&](QChar c) { return inSet(c, charSet.m_text); });
    return *this;
}

CString& CString::TrimRight()
{
    m_text = trimmedRight(m_text, [](QChar c) { return c.isSpace(); });
    return *this;
}

CString& CString::TrimRight(TCHAR ch)
{
    m_text = trimmedRight(m_text, [ch](QChar c) { return c.unicode() == ch; });
    return *this;
}

CString& CString::TrimRight(const CString& charSet)
{
    m_text = trimmedRight(m_text, [&](QChar c) { return inSet(c, charSet.m_text); });
    return *this;
}

CString& CString::Trim()
{
    // Either order gives the same text; if everything is trimmed, the second call finds an empty
    // string.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(TCHAR ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const CString& charSet)
{
    return TrimRight(charSet).TrimLeft(charSet);
}

CString& CString::MakeUpper()
{
    // The length may change, as "ß" becomes "SS", so positions taken earlier may no longer fit.
    m_text = m_text.toUpper();
    return *this;
}

CString& CString::MakeLower()
{
    m_text = m_text.toLower();
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

// QString's comparisons promise only a sign, so this reduces them to exactly -1, 0 or 1.
static int sign(int value)
{
    return (value > 0) - (value < 0);
}

int CString::Compare(const CString& other) const
{
    return sign(m_text.compare(other.m_text));
}

int CString::CompareNoCase(const CString& other) const
{
    return sign(m_text.compare(other.m_text, Qt::CaseInsensitive));
}

// Uses the user's locale for ordering, so the result can differ between systems; Compare goes by
// UTF-16 unit values and does not.
int CString::Collate(const CString& other) const
{
    return sign(m_text.localeAwareCompare(other.m_text));
}

int CString::CollateNoCase(const CString& other) const
{
    // The locale comparison has no case option, so both sides are lowered first.
    return sign(m_text.toLower().localeAwareCompare(other.m_text.toLower()));
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_text += QChar(ch);
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    return result += b;
}

CString operator+(const CString& a, TCHAR ch)
{
    CString result(a);
    return result += ch;
}

CString operator+(TCHAR ch, const CString& a)
{
    return CString(ch) + a;
}

CString operator+(const CString& a, char ch)
{
    // Going through unsigned char keeps a byte such as 0xE9 at 233; where char is signed it would
    // otherwise widen from a negative value.
    return a + static_cast<TCHAR>(static_cast<unsigned char>(ch));
}

CString operator+(char ch, const CString& a)
{
    return static_cast<TCHAR>(static_cast<unsigned char>(ch)) + a;
}

// Hashes the UTF-16 units, so strings that compare equal hash equally for the same seed.
size_t qHash(const CString& text, size_t seed) noexcept
{
    return qHash(QStringView(text.toQString()), seed);
}

std::ostream& operator<<(std::ostream& out, const CString& text)
{
    return out << text.toStdString();
}

std::ostream& operator<<(std::ostream& out, const CStringA& bytes)
{
    // Writes the bytes unconverted and to their full length, including zero bytes.
    return out << bytes.toStdString();
}

CStringA CStringA::Left(int count) const
{
    return CStringA(m_bytes.substr(0, static_cast<size_t>(std::clamp(count, 0, GetLength()))));
}

CStringA CStringA::Mid(int first, int count) const
{
    const int from = std::clamp(first, 0, GetLength());
    const int n = std::clamp(count, 0, GetLength() - from);
    return CStringA(m_bytes.substr(static_cast<size_t>(from), static_cast<size_t>(n)));
}

int CStringA::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t at = m_bytes.find(ch, static_cast<size_t>(start));
    // Translates std::string's npos into the -1 that callers test for.
    return at == std::string::npos ? -1 : static_cast<int>(at);
}
