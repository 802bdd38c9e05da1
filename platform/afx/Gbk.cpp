// Conversions between text and the Chinese code page, through iconv.
#include "platform/afx/CString.h"
#include "platform/afx/HandEditedText.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <string_view>

namespace {

// One iconv descriptor per thread and direction, reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input; at a sequence that cannot be converted, writes '?',
    // skips the number of bytes skipLength gives for it and counts it in failures.
    template <typename SkipLength>
    std::string convert(const char* input, size_t length, SkipLength skipLength, int* failures = nullptr)
    {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[1024];
        char* in = const_cast<char*>(input);
        size_t inLeft = length;
        while (inLeft > 0) {
            char* to = buffer;
            size_t toLeft = sizeof buffer;
            const size_t done = iconv(m_handle, &in, &inLeft, &to, &toLeft);
            out.append(buffer, static_cast<size_t>(to - buffer));
            if (done != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            out += '?';
            if (failures)
                ++*failures;
            const size_t skip = std::min(inLeft, std::max<size_t>(1, skipLength(static_cast<unsigned char>(*in))));
            in += skip;
            inLeft -= skip;
            iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_handle;
};

size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xf0)
        return 4;
    if (lead >= 0xe0)
        return 3;
    if (lead >= 0xc0)
        return 2;
    return 1;
}

CString gbkText(const std::string& raw, int* failures)
{
    thread_local Converter fromGbk("UTF-8", "GB18030");
    return CString(fromGbk.convert(
        raw.data(), raw.size(), [](unsigned char) { return size_t{1}; }, failures));
}

// The byte-order mark some editors put at the start of a UTF-8 file.
constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";

// Whether the text holds a character that UTF-8 writes in two bytes (U+0080 to
// U+07FF). Chinese takes three bytes a character in UTF-8; GBK bytes that
// happen to be valid UTF-8 nearly always read as such two-byte characters.
bool holdsTwoByteCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x80 && ch.unicode() < 0x800; });
}

}  // namespace

CStringA ToGbk(const CString& text)
{
    thread_local Converter toGbk("GBK", "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    return CStringA(toGbk.convert(utf8.constData(), static_cast<size_t>(utf8.size()), utf8SequenceLength));
}

CString FromGbk(const CStringA& bytes)
{
    return gbkText(bytes.toStdString(), nullptr);
}

CString FromGbkOrUtf8(const CStringA& bytes)
{
    const std::string& raw = bytes.toStdString();
    if (raw.starts_with(kUtf8Mark))
        return CString(raw.substr(kUtf8Mark.size()));
    int gbkFailures = 0;
    const CString gbk = gbkText(raw, &gbkFailures);
    QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString utf8 = fromUtf8(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())));
    if (fromUtf8.hasError())
        return gbk;
    return gbkFailures > 0 || !holdsTwoByteCharacters(utf8) ? CString(utf8) : gbk;
}
