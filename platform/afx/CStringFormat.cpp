// The printf engine behind CString::Format. Numbers are written by the C
// library under the "C" locale, so the decimal point never follows the
// process locale.
#include "platform/afx/CString.h"
#include "platform/afx/NumberText.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// One conversion as parse() read it. A width or precision of -1 means that the format gave none,
// and cFormat() then leaves it out.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    bool wide64 = false;  // ll, I64, j, q: unsigned forms keep all 64 bits
    char conversion = 0;
};

// T has to agree with the length in format: the callers pair "ll" with 64-bit integers and an
// empty length with double.
template <typename T>
QString printC(const std::string& format, T value)
{
    const std::string out = PrintNumber(format.c_str(), value);
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// Widths and precisions beyond this are taken as this.
constexpr int kMaxWidth = 4096;

// Whether c is one of the characters of set, all ASCII.
bool OneOf(char16_t c, std::string_view set)
{
    // The range test comes before the narrowing cast, which could otherwise turn a wider character
    // into an ASCII one: U+0164 would become 'd'. A zero character is not found in the literals
    // passed here, so the loops in parse() stop at the end of the format.
    return c < 128 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

// Works through a format once, from left to right, handing out the arguments in order. It owns
// neither the format nor the argument list, so both must outlive it.
class Formatter {
public:
    Formatter(const QString& format, std::initializer_list<CStringFormatArg> args)
        : m_format(format), m_next(args.begin()), m_end(args.end())
    {
    }

    // Copies plain text up to each '%', then lets parse() read the conversion and convert() write
    // it. For "a%5db" with 42, percent is 1 and after is 4, so the pieces are "a", "   42" and
    // "b".
    QString run()
    {
        const QStringView format(m_format);
        QString out;
        // Room for the usual values too, so that the text is seldom moved.
        out.reserve(format.size() + 32 * (m_end - m_next));
        qsizetype i = 0;
        while (i < format.size()) {
            const qsizetype percent = format.indexOf(u'%', i);
            if (percent < 0) {
                out += format.mid(i);
                break;
            }
            out += format.mid(i, percent - i);
            Spec spec;
            const qsizetype after = parse(percent + 1, spec);
            // The format ended inside a conversion, so the rest is kept as text: "50%" stays
            // "50%".
            if (after < 0) {
                out += format.mid(percent);
                break;
            }
            out += convert(spec, format.mid(percent, after - percent));
            i = after;
        }
        return out;
    }

private:
    // Gives a null pointer once the arguments are used up, so a format with too many conversions
    // does not read past the list.
    const CStringFormatArg* take() { return m_next == m_end ? nullptr : m_next++; }

    int takeInt()
    {
        const CStringFormatArg* arg = take();
        // The clamp is done on 64 bits, before the cast to int, so a huge argument cannot wrap
        // round. A missing argument counts as 0.
        return arg ? static_cast<int>(std::clamp<long long>(arg->asSigned(), -kMaxWidth, kMaxWidth)) : 0;
    }

    // Without a digit or '*' the result is 0, so "%.f" has precision 0, as in C.
    int readNumberOrStar(qsizetype& i)
    {
        if (i < m_format.size() && m_format[i] == u'*') {
            ++i;
            return takeInt();
        }
        int value = 0;
        // Capping at each digit keeps value * 10 within int: "99999" goes 9, 99, 999, 4096, 4096.
        while (i < m_format.size() && m_format[i].isDigit())
            value = std::min(value * 10 + m_format[i++].digitValue(), kMaxWidth);
        return value;
    }

    // Reads one conversion from i (just after '%'); returns the index after
    // it, or -1 when the format ends inside it.
    qsizetype parse(qsizetype i, Spec& spec)
    {
        // Reading past the end gives a zero character, so the look-ahead below needs no bounds
        // checks of its own.
        const auto at = [&](qsizetype k) { return k < m_format.size() ? m_format[k].unicode() : u'\0'; };
        while (OneOf(at(i), "-+ 0#"))
            spec.flags += static_cast<char>(at(i++));
        // A leading 0 has already been taken as a flag: "%05d" has the flag '0' and width 5.
        if (at(i) == u'*' || QChar(at(i)).isDigit()) {
            spec.width = readNumberOrStar(i);
            // Only '*' can give a negative width. As in C it means left alignment, so -8 becomes
            // the flag '-' and width 8.
            if (spec.width < 0) {
                spec.flags += '-';
                spec.width = -spec.width;
            }
        }
        if (at(i) == u'.') {
            ++i;
            // A negative precision from '*' counts as none given, as in C.
            spec.precision = std::max(readNumberOrStar(i), -1);
        }
        // These sizes are skipped whole because the loop below does not accept their digits.
        if (at(i) == u'I') {
            const QStringView size = QStringView(m_format).mid(i, 3);
            spec.wide64 = size == u"I64";
            if (spec.wide64 || size == u"I32")
                i += 3;
        }
        // The length letters are dropped here, since cFormat() adds the length that fits the value
        // really passed. Only the 64-bit forms leave a trace, in wide64, so a single 'l' does not
        // set it.
        while (OneOf(at(i), "hlLqjztI")) {
            if (at(i) == u'q' || at(i) == u'j' || (at(i) == u'l' && at(i + 1) == u'l'))
                spec.wide64 = true;
            ++i;
        }
        if (i >= m_format.size())
            return -1;
        // A character outside ASCII becomes '?', which convert() does not know, so the original
        // text is written instead.
        spec.conversion = static_cast<char>(at(i) < 128 ? at(i) : '?');
        return i + 1;
    }

    // Builds the C format anew from the parsed parts, with the '*' values filled in: "%*.2I64d"
    // with a width argument of 8 becomes "%8.2lld".
    std::string cFormat(const Spec& spec, const char* length) const
    {
        std::string format = "%" + spec.flags;
        if (spec.width >= 0)
            format += std::to_string(spec.width);
        if (spec.precision >= 0)
            format += "." + std::to_string(spec.precision);
        return format + length + spec.conversion;
    }

    // Widths count UTF-16 units. Longer text is not cut, and the filling is spaces even when the
    // flag '0' is given.
    static QString pad(QString text, const Spec& spec)
    {
        if (spec.width > text.size()) {
            const QString fill(spec.width - text.size(), u' ');
            text = spec.flags.find('-') != std::string::npos ? text + fill : fill + text;
        }
        return text;
    }

    QString convert(Spec& spec, QStringView original)
    {
        // "%%" and unknown conversions return before take(), so they use up no argument and the
        // later conversions keep theirs.
        if (spec.conversion == '%')
            return QStringLiteral("%");
        static const std::string known = "diuxXocCsSfFeEgGaA";
        if (known.find(spec.conversion) == std::string::npos)
            return original.toString();
        const CStringFormatArg* arg = take();
        if (!arg)
            return QString();
        switch (spec.conversion) {
        case 'd':
        // The value is passed as a long long whatever length the format named, so the length must
        // be "ll" here.
        case 'i': return printC(cFormat(spec, "ll"), arg->asSigned());
        case 'u':
        case 'x':
        case 'X':
        case 'o': return printC(cFormat(spec, "ll"), unsignedValue(*arg, spec));
        case 'c':
        case 'C': return pad(QString(QChar(static_cast<char16_t>(arg->asUnsigned()))), spec);
        case 's':
        case 'S': {
            const QString text = arg->asText();
            // The text is cut before it is padded: "%5.3s" with "abcdef" gives two spaces and
            // "abc".
            return pad(spec.precision >= 0 ? text.left(spec.precision) : text, spec);
        }
        // The check against known leaves only the floating-point conversions for this branch.
        default: return printC(cFormat(spec, ""), arg->asReal());
        }
    }

    // A negative int shown with %u or %x reads as its 32-bit pattern.
    static unsigned long long unsignedValue(const CStringFormatArg& arg, const Spec& spec)
    {
        // For -1, "%x" gives ffffffff and "%I64x" gives sixteen f's. Arguments of the other kinds
        // are not masked.
        if (arg.kind() == CStringFormatArg::Kind::Signed && !spec.wide64)
            return static_cast<unsigned long long>(arg.asSigned()) & 0xffffffffULL;
        return arg.asUnsigned();
    }

    const QString& m_format;
    const CStringFormatArg* m_next;
    const CStringFormatArg* m_end;
};

}  // namespace

CStringFormatArg::CStringFormatArg(const char* utf8) : m_kind(Kind::Text), m_text(QString::fromUtf8(utf8 ? utf8 : ""))
{
}

CStringFormatArg::CStringFormatArg(const char16_t* text)
    : m_kind(Kind::Text), m_text(text ? QString::fromUtf16(text) : QString())
{
}

CStringFormatArg::CStringFormatArg(const CString& text) : m_kind(Kind::Text), m_text(text.toQString()) {}

CStringFormatArg::CStringFormatArg(const std::string& utf8) : m_kind(Kind::Text), m_text(QString::fromStdString(utf8))
{
}

// Lets a conversion take an argument of another kind. A real loses its fraction (-2.9 gives -2),
// and text that is not wholly a number gives 0.
long long CStringFormatArg::asSigned() const
{
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<long long>(m_unsigned);
    case Kind::Real: return static_cast<long long>(m_real);
    case Kind::Text: return m_text.trimmed().toLongLong();
    }
    return 0;
}

unsigned long long CStringFormatArg::asUnsigned() const
{
    // A negative value wraps modulo 2^64; unsignedValue() narrows it where 32 bits are wanted.
    return m_kind == Kind::Unsigned ? m_unsigned : static_cast<unsigned long long>(asSigned());
}

double CStringFormatArg::asReal() const
{
    switch (m_kind) {
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    case Kind::Real: return m_real;
    case Kind::Text: return m_text.trimmed().toDouble();
    }
    return 0;
}

QString CStringFormatArg::asText() const
{
    switch (m_kind) {
    case Kind::Signed: return QString::number(m_signed);
    case Kind::Unsigned: return QString::number(m_unsigned);
    // "%g" keeps six significant digits, so 1234567.0 shown with %s reads 1.23457e+06.
    case Kind::Real: return printC(std::string("%g"), m_real);
    case Kind::Text: return m_text;
    }
    return QString();
}

QString CString::formatList(const CString& format, std::initializer_list<CStringFormatArg> args)
{
    return Formatter(format.toQString(), args).run();
}
