/*
 * Holds a configuration file as a list of lines and edits it through keys. Each accepted edit is
 * applied to the held lines at once, so that GetValue sees it, and is also queued as a change.
 * Saving to the opened file reads that file afresh under its lock, replays the queue on it, writes
 * it and adopts the result. Saving elsewhere writes a copy of the held lines and leaves the queue
 * pending. Open comes first, since it sets the path and drops both lines and queue.
 */
#include "platform/confstore/AppConfig.h"

#include "platform/afx/HandEditedText.h"
#include "platform/confstore/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// On Linux a backslash is an ordinary character of a file name, so "conf\a.txt" has to become
// "conf/a.txt" to reach into the folder.
QString localPath(const CString& path)
{
    return QString(path.toQString()).replace(u'\\', u'/');
}

// A line break inside a key or value would be read back as two lines.
bool fitsOnOneLine(const CString& text)
{
    return text.Find('\r') < 0 && text.Find('\n') < 0;
}

// A character that GBK lacks does not survive the way there and back, so the texts differ.
bool fitsGbk(const CString& text)
{
    return FromGbk(ToGbk(text)) == text;
}

CStringA entryBytes(const CString& key, const CString& value)
{
    return ToGbk(key + " = " + value);
}

}  // namespace

CAppConfig& CAppConfig::GetAppConfig()
{
    static CAppConfig config;
    return config;
}

// The first "=" divides the line: "a = b = c" gives key "a" and value "b = c". A line without "=",
// or with nothing before it, is no entry and is carried along only as bytes.
CAppConfig::Line CAppConfig::parse(const CStringA& bytes)
{
    Line line;
    const CString text = FromGbkOrUtf8(bytes);
    // A line saved as UTF-8 is kept as the GBK that the file is written in.
    line.bytes = text == FromGbk(bytes) ? bytes : ToGbk(text);
    const int equals = text.Find('=');
    if (equals < 0)
        return line;
    line.key = text.Left(equals).Trim();
    line.value = text.Mid(equals + 1).Trim();
    line.isEntry = !line.key.IsEmpty();
    return line;
}

bool CAppConfig::read(const QString& path, std::vector<Line>& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    // Splitting an empty array yields one empty piece, which would turn an empty file into a blank
    // line.
    if (content.isEmpty())
        return true;
    // The final line end closes the last line and starts no new one; left in, it would add a blank
    // line at each save.
    if (content.endsWith('\n'))
        content.chop(1);
    for (QByteArray bytes : content.split('\n')) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        lines.push_back(parse(CStringA(bytes)));
    }
    return true;
}

BOOL CAppConfig::Open(const CString& path)
{
    m_path = localPath(path);
    m_changes.clear();
    return read(m_path.toQString(), m_lines) ? TRUE : FALSE;
}

// Searches from the end, so that of several equal keys the last is found; -1 means none.
int CAppConfig::findEntry(const std::vector<Line>& lines, const CString& key)
{
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        const Line& line = lines[static_cast<size_t>(i)];
        if (line.isEntry && line.key.CompareNoCase(key) == 0)
            return i;
    }
    return -1;
}

void CAppConfig::apply(std::vector<Line>& lines, const Change& change)
{
    if (!change.value) {
        // All duplicates go; removing just the last would bring an earlier line's value back to
        // life.
        std::erase_if(lines,
                      [&change](const Line& line) { return line.isEntry && line.key.CompareNoCase(change.key) == 0; });
        return;
    }
    const int found = findEntry(lines, change.key);
    if (found < 0) {
        Line line;
        line.isEntry = true;
        line.edited = true;
        line.key = change.key;
        line.value = *change.value;
        lines.push_back(line);
        return;
    }
    Line& line = lines[static_cast<size_t>(found)];
    // The key keeps the spelling it has in the file; the mark makes write build the line anew.
    line.value = *change.value;
    line.edited = true;
}

CString CAppConfig::GetValue(const CString& key) const
{
    const int found = findEntry(m_lines, CString(key).Trim());
    return found < 0 ? CString() : m_lines[static_cast<size_t>(found)].value;
}

BOOL CAppConfig::SetValue(const CString& key, const CString& value)
{
    const CString name = CString(key).Trim();
    const CString text = CString(value).Trim();
    // A key with "=" would be divided in the wrong place when read back; a value may hold one.
    if (name.IsEmpty() || name.Find('=') >= 0 || !fitsOnOneLine(name) || !fitsOnOneLine(text) || !fitsGbk(name) ||
        !fitsGbk(text))
        return FALSE;
    // The queue keeps the order of the edits, so a key set and then deleted ends up deleted on
    // replay.
    m_changes.push_back({name, text});
    apply(m_lines, m_changes.back());
    return TRUE;
}

BOOL CAppConfig::DeleteItem(const CString& key)
{
    const CString name = CString(key).Trim();
    if (findEntry(m_lines, name) < 0)
        return FALSE;
    m_changes.push_back({name, std::nullopt});
    apply(m_lines, m_changes.back());
    return TRUE;
}

BOOL CAppConfig::write(const QString& path, std::vector<Line>& lines)
{
    QByteArray content;
    for (const Line& line : lines) {
        const CStringA bytes = line.edited ? entryBytes(line.key, line.value) : line.bytes;
        content += bytes.toByteArray();
        content += "\r\n";
    }
    if (!WriteFileAtomically(path, content))
        return FALSE;
    // Once the file is written, the lines' bytes are brought into step with it.
    for (Line& line : lines) {
        if (line.edited) {
            line.bytes = entryBytes(line.key, line.value);
            line.edited = false;
        }
    }
    return TRUE;
}

BOOL CAppConfig::saveChanges()
{
    const QString path = m_path.toQString();
    // Taken before the read and held until return, so the file cannot change between read and
    // write by another program that takes this lock.
    const FileUpdateLock lock(path);
    if (!lock.IsHeld())
        return FALSE;
    std::vector<Line> lines;
    // A missing file counts as empty, but one that exists and cannot be read stops the save;
    // otherwise its content would be replaced by the queued changes alone.
    if (!read(path, lines) && QFile::exists(path))
        return FALSE;
    for (const Change& change : m_changes)
        apply(lines, change);
    if (!write(path, lines))
        return FALSE;
    // Lines and queue change only after a successful write, so a failed save can be repeated.
    m_lines = std::move(lines);
    m_changes.clear();
    return TRUE;
}

BOOL CAppConfig::Save(const CString& path)
{
    const QString target = path.IsEmpty() ? m_path.toQString() : localPath(path);
    if (target.isEmpty())
        return FALSE;
    // Compares the files meant, not the spelling of their paths.
    if (QFileInfo(target) == QFileInfo(m_path.toQString()))
        return saveChanges();
    const FileUpdateLock lock(target);
    // Works on a copy, since write clears the edited marks.
    std::vector<Line> lines = m_lines;
    return lock.IsHeld() && write(target, lines) ? TRUE : FALSE;
}
