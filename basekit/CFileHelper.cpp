#include "basekit/CFileHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The open-mode flags callers pass for the target of an enciphered copy.
constexpr UINT kModeCreate = 0x1000;
constexpr UINT kModeNoTruncate = 0x2000;

QString LocalPath(const CString& path)
{
    QString local = path.toQString();
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

bool OpenTarget(QFile& file, UINT openMode)
{
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (!(openMode & kModeCreate) && !file.exists())
        return false;
    if ((openMode & kModeCreate) && !(openMode & kModeNoTruncate))
        mode |= QIODevice::Truncate;
    return file.open(mode);
}

BOOL WriteBytes(const QString& path, const QByteArray& bytes, BOOL append)
{
    if (append) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return FALSE;
        return file.write(bytes) == bytes.size() ? TRUE : FALSE;
    }
    // Replaces the file only once every byte is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    if (file.write(bytes) != bytes.size())
        return FALSE;
    return file.commit() ? TRUE : FALSE;
}

} // namespace

CString CFileHelper::m_strKey = CFileHelper::ReadKeySetting(CFileHelper::kKeySettingFile);
ARACrypt CFileHelper::m_araCrypt;

CString CFileHelper::ReadString(const CString& path)
{
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        file.open(QIODevice::WriteOnly);
        return CString();
    }
    return FromGbk(CStringA(file.readAll()));
}

BOOL CFileHelper::WriteString(const CString& path, const CString& text, BOOL append)
{
    return WriteString(path, ToGbk(text), append);
}

BOOL CFileHelper::WriteString(const CString& path, const CStringA& bytes, BOOL append)
{
    return WriteBytes(LocalPath(path), bytes.toByteArray(), append);
}

void CFileHelper::CopyAndConverter(CString source, CString target, UINT openMode)
{
    const QFileInfo info(LocalPath(source));
    if (info.isFile()) {
        CopyFile(source, target, openMode);
        return;
    }
    const QFileInfoList entries =
        QDir(info.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!target.IsEmpty() && target[target.GetLength() - 1] != u'\\' && target[target.GetLength() - 1] != u'/')
            target += u'\\';
        QDir().mkpath(LocalPath(target));
        CopyAndConverter(CString(entry.filePath()), target + CString(entry.fileName()), kModeCreate | 1);
    }
}

void CFileHelper::CopyFile(const CString& source, const CString& target, UINT openMode)
{
    QFile in(LocalPath(source));
    QFile out(LocalPath(target));
    if (!in.open(QIODevice::ReadOnly) || !OpenTarget(out, openMode))
        return;
    for (;;) {
        const QByteArray read = in.read(kPieceLength);
        if (read.isEmpty())
            break;
        CStringA piece(read);
        m_araCrypt.TransformText(m_strKey, piece);
        if (out.write(piece.toByteArray()) != read.size())
            break;
    }
}

void CFileHelper::ConverterKeyContent(CString key, CStringA& content, int pieceLength)
{
    if (pieceLength <= 0) {
        m_araCrypt.TransformText(key, content);
        return;
    }
    CStringA result;
    for (int start = 0; start < content.GetLength(); start += pieceLength) {
        CStringA piece = content.Mid(start, pieceLength);
        m_araCrypt.TransformText(key, piece);
        result += piece;
    }
    content = result;
}

CString CFileHelper::GetKey()
{
    return m_strKey;
}

CString CFileHelper::ReadKeySetting(const CString& configPath)
{
    QFile file(LocalPath(configPath));
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = FromGbk(CStringA(file.readAll())).toQString().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals <= 0 || line.left(equals).trimmed().compare(QLatin1String(kKeySettingName), Qt::CaseInsensitive))
                continue;
            const QString key = line.mid(equals + 1).trimmed();
            if (!key.isEmpty())
                return CString(key);
        }
    }
    return CString(kDefaultKey);
}
