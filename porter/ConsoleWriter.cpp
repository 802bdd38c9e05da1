/*
 * Turns text from UTF-8 into the locale's character set and back, and prints lines to the standard
 * output. Both directions go through one iconv loop, which hands the bytes back unchanged when the
 * two sets are the same or no converter can be opened. The program must have set its locale
 * beforehand, as nl_langinfo reports the C locale until then.
 */
#include "porter/ConsoleWriter.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Colour 11 of the console palette: blue, green and intensity.
const char kLightCyan[] = "\x1b[96m";
const char kDefaultColour[] = "\x1b[39m";

std::string LocaleCharset()
{
    std::string codeset = nl_langinfo(CODESET);
    return codeset == "ANSI_X3.4-1968" || codeset.empty() ? std::string("UTF-8") : codeset;
}

// Converts with iconv; a sequence the target cannot take becomes "?" and the
// conversion goes on after its first byte (or UTF-8 character).
std::string Convert(const std::string& bytes, const std::string& to, const std::string& from)
{
    if (to == from)
        return bytes;
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return bytes;
    std::string result;
    std::string input = bytes;
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<size_t>(out - buffer));
        // E2BIG only means that the 256 bytes are full: iconv has moved in and inLeft past what it
        // converted, so the next round goes on from there.
        if (done != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        result += '?';
        size_t skip = 1;
        // The continuation bytes are skipped too, so a character of three bytes gives one "?"
        // instead of three.
        if (from == "UTF-8") {
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
                ++skip;
        }
        in += skip;
        inLeft -= skip;
    }
    iconv_close(converter);
    return result;
}

}  // namespace

std::string ToConsoleText(const CString& text)
{
    return Convert(text.toStdString(), LocaleCharset(), "UTF-8");
}

CString FromConsoleText(const std::string& bytes)
{
    return CString(Convert(bytes, "UTF-8", LocaleCharset()));
}

void PrintLine(const CString& text)
{
    const bool coloured = isatty(STDOUT_FILENO) == 1;
    std::string line;
    if (coloured)
        line += kLightCyan;
    line += ToConsoleText(text) + "\r\n";
    if (coloured)
        line += kDefaultColour;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
