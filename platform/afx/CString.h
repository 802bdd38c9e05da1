/*
 * Defines the text type, the byte type and the argument wrapper that links CString's variadic
 * templates to one ordinary formatting function. Text and bytes do not convert into each other
 * implicitly: ToGbk and FromGbk cross between them. The two types also treat bad indexes
 * differently, as CString tolerates them in GetAt and SetAt while CStringA throws.
 */
#pragma once
// CString: Unicode text over QString; lengths and positions count UTF-16 units
// (one per character for Chinese and everything else in the BMP).
// CStringA: a byte string with an exact byte length, for GBK bytes.

#include "platform/afx/AfxTypes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>

// Needed early because the argument wrapper takes a CString, while CString's templates in turn
// build wrappers.
class CString;

// One argument of CString::Format, taken by value so any printf form can read it.
class CStringFormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    // The constraint keeps pointers and floating point values out of this constructor, so they
    // reach the overloads meant for them.
    template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
        CStringFormatArg(T value)  // NOLINT(google-explicit-constructor)
    {
        // Enums are stored as signed whatever their underlying type. Of the plain integers, bool
        // lands in the unsigned branch because it is not a signed type.
        if constexpr (std::is_enum_v<T>) {
            setSigned(static_cast<long long>(value));
        } else if constexpr (std::is_signed_v<T>) {
            setSigned(value);
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = value;
        }
    }
    // A float also arrives here, widened to double, since the template above does not accept it.
    CStringFormatArg(double value) : m_kind(Kind::Real), m_real(value) {}
    CStringFormatArg(const char* utf8);
    CStringFormatArg(const char16_t* text);
    CStringFormatArg(const QString& text) : m_kind(Kind::Text), m_text(text) {}
    CStringFormatArg(const CString& text);
    CStringFormatArg(const std::string& utf8);

    Kind kind() const { return m_kind; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asReal() const;
    QString asText() const;

private:
    void setSigned(long long value)
    {
        m_kind = Kind::Signed;
        m_signed = value;
    }

    // Tells which of the four values below was filled in; the others keep their defaults.
    Kind m_kind = Kind::Signed;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_real = 0;
    QString m_text;
};

// Holds nothing but a QString, so copies share storage until one changes. The converting
// constructors are implicit on purpose of use: literals, std::string and QString can be passed
// wherever a CString is expected, with narrow text read as UTF-8.
class CString {
public:
    CString() = default;
    CString(const char* utf8);                            // NOLINT(google-explicit-constructor)
    CString(const char16_t* text);                        // NOLINT(google-explicit-constructor)
    CString(const std::string& utf8);                     // NOLINT(google-explicit-constructor)
    CString(const QString& text) : m_text(text) {}        // NOLINT(google-explicit-constructor)
    CString(QString&& text) : m_text(std::move(text)) {}  // NOLINT(google-explicit-constructor)
    // Explicit, so a lone character or number does not silently turn into a string; assignment of
    // a character therefore has its own operator.
    explicit CString(TCHAR ch, int repeat = 1);

    CString& operator=(TCHAR ch);

    static CString fromQString(const QString& text) { return CString(text); }
    // A named string lends a reference, valid while it lives. The version below serves temporaries
    // and moves the text out, so the result of an expression such as (a + b).toQString() does not
    // dangle.
    const QString& toQString() const& { return m_text; }
    QString toQString() && { return std::move(m_text); }
    std::string toStdString() const { return m_text.toStdString(); }
    QByteArray toUtf8() const { return m_text.toUtf8(); }
    // UTF-16, zero-terminated, valid until this string changes.
    LPCTSTR GetString() const { return reinterpret_cast<LPCTSTR>(m_text.utf16()); }

    // Lengths are narrowed to int to match the int indexes used throughout, so text must stay
    // within int range.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.isEmpty(); }
    void Empty() { m_text.clear(); }
    TCHAR GetAt(int index) const;
    // Returns a copy of the unit, so a character cannot be assigned through the brackets; SetAt
    // does that.
    TCHAR operator[](int index) const { return GetAt(index); }
    void SetAt(int index, TCHAR ch);

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const CString& charSet) const;
    CString SpanExcluding(const CString& charSet) const;
    // Next token after start, skipping leading delimiters; start becomes -1 at the end.
    CString Tokenize(const CString& delimiters, int& start) const;

    // The search methods return -1 when nothing is found, and 0 is a valid hit, so results must be
    // compared with -1 and not used as a truth value.
    int Find(TCHAR ch, int start = 0) const;
    int Find(const CString& sub, int start = 0) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(const CString& charSet) const;

    // Both Replace forms and Remove return a count of matches, while Insert and Delete return the
    // new length.
    int Replace(TCHAR oldCh, TCHAR newCh);
    int Replace(const CString& oldText, const CString& newText);
    int Remove(TCHAR ch);
    int Insert(int index, TCHAR ch);
    int Insert(int index, const CString& text);
    int Delete(int index, int count = 1);

    CString& TrimLeft();
    CString& TrimLeft(TCHAR ch);
    CString& TrimLeft(const CString& charSet);
    CString& TrimRight();
    CString& TrimRight(TCHAR ch);
    CString& TrimRight(const CString& charSet);
    CString& Trim();
    CString& Trim(TCHAR ch);
    CString& Trim(const CString& charSet);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // The comparisons return -1, 0 or 1, so equality is a result of 0.
    int Compare(const CString& other) const;
    int CompareNoCase(const CString& other) const;
    int Collate(const CString& other) const;
    int CollateNoCase(const CString& other) const;

    // printf forms: %s (CString, QString, const char* UTF-8), %d %i %u %x %X %o %c
    // %f %e %g with flags, width, precision and '*'; numbers always use '.'.
    template <typename... Args>
    void Format(const CString& format, const Args&... args)
    {
        // Each argument becomes a CStringFormatArg in a temporary list that lives until formatList
        // returns. The text is assigned only afterwards, so the string may be one of its own
        // arguments: with "ab", Format("%s!", s) on s gives "ab!".
        m_text = formatList(format, {CStringFormatArg(args)...});
    }
    template <typename... Args>
    void AppendFormat(const CString& format, const Args&... args)
    {
        m_text += formatList(format, {CStringFormatArg(args)...});
    }

    CString& operator+=(const CString& other);
    CString& operator+=(TCHAR ch);
    // Widens through unsigned char so bytes above 127 do not turn negative first. One char is
    // taken as one character, so a multi-byte UTF-8 sequence must be appended as a string.
    CString& operator+=(char ch) { return *this += static_cast<TCHAR>(static_cast<unsigned char>(ch)); }

    // As friends, the operators accept a convertible value on either side, so a literal may stand
    // on the left.
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_text != b.m_text; }
    // Orders by UTF-16 unit value, independent of locale. CMap relies on this for CString keys, so
    // its walk order is not an alphabetical order for the user.
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_text > b.m_text; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_text <= b.m_text; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_text >= b.m_text; }

private:
    // Static, so it cannot touch the target string; Format and AppendFormat decide what happens to
    // the result.
    static QString formatList(const CString& format, std::initializer_list<CStringFormatArg> args);
    int clampIndex(int index) const;

    QString m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, TCHAR ch);
CString operator+(TCHAR ch, const CString& a);
CString operator+(const CString& a, char ch);
CString operator+(char ch, const CString& a);

size_t qHash(const CString& text, size_t seed = 0) noexcept;
std::ostream& operator<<(std::ostream& out, const CString& text);

// Lets CString be a key in the standard unordered containers; it uses qHash with its default seed
// of 0.
template <>
struct std::hash<CString> {
    size_t operator()(const CString& text) const noexcept { return qHash(text); }
};

// Bytes with an exact length; may hold zero bytes and any code page.
class CStringA {
public:
    CStringA() = default;
    // Stops at the first zero byte, and null gives an empty string. Data that may hold zero bytes
    // needs the version with a length.
    CStringA(const char* bytes) : m_bytes(bytes ? bytes : "") {}  // NOLINT(google-explicit-constructor)
    // The length must not be negative and the buffer must hold that many bytes; no terminator is
    // looked for.
    CStringA(const char* bytes, int length) : m_bytes(bytes, static_cast<size_t>(length)) {}
    CStringA(std::string bytes) : m_bytes(std::move(bytes)) {}  // NOLINT(google-explicit-constructor)
    CStringA(const QByteArray& bytes) : m_bytes(bytes.constData(), static_cast<size_t>(bytes.size())) {}  // NOLINT

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }
    void Empty() { m_bytes.clear(); }
    // Throws std::out_of_range for a bad index, unlike CString::GetAt, which returns 0. A negative
    // index becomes a huge unsigned value and is caught the same way.
    char GetAt(int index) const { return m_bytes.at(static_cast<size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch) { m_bytes.at(static_cast<size_t>(index)) = ch; }
    // Zero-terminated bytes, valid until this string changes.
    const char* GetString() const { return m_bytes.c_str(); }
    // Returns a reference into this object, so it must not outlive it; toByteArray makes an
    // independent copy.
    const std::string& toStdString() const { return m_bytes; }
    QByteArray toByteArray() const { return QByteArray(m_bytes.data(), static_cast<qsizetype>(m_bytes.size())); }

    CStringA Left(int count) const;
    // Passes the full length as count and relies on the other Mid to cut it to what remains.
    CStringA Mid(int first) const { return Mid(first, GetLength()); }
    CStringA Mid(int first, int count) const;
    int Find(char ch, int start = 0) const;

    CStringA& operator+=(const CStringA& other)
    {
        m_bytes += other.m_bytes;
        return *this;
    }
    CStringA& operator+=(char ch)
    {
        m_bytes += ch;
        return *this;
    }
    // The left operand is taken by value, so appending to it leaves the caller's string alone.
    friend CStringA operator+(CStringA a, const CStringA& b) { return a += b; }
    friend bool operator==(const CStringA& a, const CStringA& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator!=(const CStringA& a, const CStringA& b) { return a.m_bytes != b.m_bytes; }
    // Compares bytes as unsigned values, so GBK lead bytes sort after ASCII.
    friend bool operator<(const CStringA& a, const CStringA& b) { return a.m_bytes < b.m_bytes; }

private:
    std::string m_bytes;
};

std::ostream& operator<<(std::ostream& out, const CStringA& bytes);

// GBK (Chinese code page) bytes of text; characters GBK cannot hold become '?'.
CStringA ToGbk(const CString& text);
// Text of GBK bytes (read as GB18030, its superset); undecodable bytes become '?'.
CString FromGbk(const CStringA& bytes);
