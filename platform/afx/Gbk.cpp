// Conversions between text and the Chinese code page, through iconv.
#include "platform/afx/CString.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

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

    // Converts input; at a sequence that cannot be converted, writes '?' and
    // skips the number of bytes skipLength gives for it.
    template <typename SkipLength>
    std::string convert(const char* input, size_t length, SkipLength skipLength)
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

}  // namespace

CStringA ToGbk(const CString& text)
{
    thread_local Converter toGbk("GBK", "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    return CStringA(toGbk.convert(utf8.constData(), static_cast<size_t>(utf8.size()), utf8SequenceLength));
}

CString FromGbk(const CStringA& bytes)
{
    thread_local Converter fromGbk("UTF-8", "GB18030");
    const std::string& raw = bytes.toStdString();
    return CString(fromGbk.convert(raw.data(), raw.size(), [](unsigned char) { return size_t{1}; }));
}
