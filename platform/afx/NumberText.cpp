/*
 * Formats and parses numbers in the "C" locale without changing the process locale: printing
 * switches the calling thread to one shared locale object for the length of the call, and reading
 * passes that object straight to strtod_l and strtold_l.
 */
#include "platform/afx/NumberText.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The calling thread works in the "C" locale for the object's life.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

}  // namespace

std::string PrintNumber(const char* format, ...)
{
    const CLocaleScope scope;
    va_list args;
    va_start(args, format);
    char buffer[128];
    // The first vsnprintf consumes its argument list, so it gets a copy and args stays fresh for
    // the second pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string text;
    if (length >= static_cast<int>(sizeof buffer)) {
        // A result of 200 characters needs 201 bytes for the terminator, which the second resize
        // drops again.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    } else if (length > 0) {
        text.assign(buffer, static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

double ReadNumber(const char* text, char** end)
{
    return strtod_l(text, end, cLocale());
}

long double ReadLongNumber(const char* text, char** end)
{
    return strtold_l(text, end, cLocale());
}
