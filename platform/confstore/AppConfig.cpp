#include "platform/confstore/AppConfig.h"

#include "platform/confstore/AtomicFile.h"

#include <QFile>

#include <algorithm>

namespace {

QString localPath(const CString& path) { return QString(path.toQString()).replace(u'\\', u'/'); }

bool fitsOnOneLine(const CString& text) { return text.Find('\r') < 0 && text.Find('\n') < 0; }

bool fitsGbk(const CString& text) { return FromGbk(ToGbk(text)) == text; }

CStringA entryBytes(const CString& key, const CString& value) { return ToGbk(key + " = " + value); }

} // namespace

CAppConfig& CAppConfig::GetAppConfig()
{
    static CAppConfig config;
    return config;
}

CAppConfig::Line CAppConfig::parse(const CStringA& bytes)
{
    Line line;
    line.bytes = bytes;
    const CString text = FromGbk(bytes);
    const int equals = text.Find('=');
    if (equals < 0)
        return line;
    line.key = text.Left(equals).Trim();
    line.value = text.Mid(equals + 1).Trim();
    line.isEntry = !line.key.IsEmpty();
    return line;
}

BOOL CAppConfig::Open(const CString& path)
{
    m_path = localPath(path);
    m_lines.clear();
    QFile file(m_path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    QByteArray content = file.readAll();
    if (content.isEmpty())
        return TRUE;
    if (content.endsWith('\n'))
        content.chop(1);
    for (QByteArray bytes : content.split('\n')) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        m_lines.push_back(parse(CStringA(bytes)));
    }
    return TRUE;
}

int CAppConfig::findEntry(const CString& key) const
{
    for (int i = static_cast<int>(m_lines.size()) - 1; i >= 0; --i) {
        const Line& line = m_lines[static_cast<size_t>(i)];
        if (line.isEntry && line.key.CompareNoCase(key) == 0)
            return i;
    }
    return -1;
}

CString CAppConfig::GetValue(const CString& key) const
{
    const int found = findEntry(CString(key).Trim());
    return found < 0 ? CString() : m_lines[static_cast<size_t>(found)].value;
}

BOOL CAppConfig::SetValue(const CString& key, const CString& value)
{
    const CString name = CString(key).Trim();
    const CString text = CString(value).Trim();
    if (name.IsEmpty() || name.Find('=') >= 0 || !fitsOnOneLine(name) || !fitsOnOneLine(text) ||
        !fitsGbk(name) || !fitsGbk(text))
        return FALSE;
    const int found = findEntry(name);
    if (found < 0) {
        Line line;
        line.isEntry = true;
        line.edited = true;
        line.key = name;
        line.value = text;
        m_lines.push_back(line);
        return TRUE;
    }
    Line& line = m_lines[static_cast<size_t>(found)];
    line.value = text;
    line.edited = true;
    return TRUE;
}

BOOL CAppConfig::DeleteItem(const CString& key)
{
    const CString name = CString(key).Trim();
    const auto removed = std::erase_if(m_lines, [&name](const Line& line) {
        return line.isEntry && line.key.CompareNoCase(name) == 0;
    });
    return removed > 0 ? TRUE : FALSE;
}

BOOL CAppConfig::Save(const CString& path)
{
    const QString target = path.IsEmpty() ? m_path.toQString() : localPath(path);
    if (target.isEmpty())
        return FALSE;
    QByteArray content;
    for (const Line& line : m_lines) {
        const CStringA bytes = line.edited ? entryBytes(line.key, line.value) : line.bytes;
        content += bytes.toByteArray();
        content += "\r\n";
    }
    if (!WriteFileAtomically(target, content))
        return FALSE;
    for (Line& line : m_lines) {
        if (line.edited) {
            line.bytes = entryBytes(line.key, line.value);
            line.edited = false;
        }
    }
    return TRUE;
}
