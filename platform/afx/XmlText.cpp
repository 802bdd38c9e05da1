/*
 * Walks the text by UTF-16 units and replaces each unit that XML 1.0 cannot carry by one U+FFFD,
 * so the length stays the same.
 */
#include "platform/afx/XmlText.h"

namespace {

bool IsXmlCharacter(char16_t c)
{
    return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == u'\t' || c == u'\n' || c == u'\r';
}

}  // namespace

CString ValidXmlText(const CString& text)
{
    QString valid = text.toQString();
    for (qsizetype at = 0; at < valid.size(); ++at) {
        const char16_t c = valid[at].unicode();
        // A proper pair is stepped over as a whole; U+1F600, stored as D83D DE00, stays intact,
        // while either half alone is replaced.
        if (QChar::isHighSurrogate(c) && at + 1 < valid.size() && valid[at + 1].isLowSurrogate())
            ++at;
        else if (QChar::isSurrogate(c) || !IsXmlCharacter(c))
            valid[at] = QChar::ReplacementCharacter;
    }
    return CString(valid);
}
