/*
 * Reads and writes whole GBK text files and makes enciphered copies of files, folder trees and
 * byte strings. The copies share one cipher object, whose key is loaded anew for each piece, so no
 * piece depends on the one before it. The key for file copies is read once, when the static
 * members are initialised, and a later change of the setting has no effect on a running program.
 */
#include "basekit/CFileHelper.h"

#include "platform/afx/CFile.h"
#include "platform/confstore/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString LocalPath(const CString& path)
{
    return QString::fromStdString(ToNativePath(path));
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
    // Until commit succeeds the old file stays in place, so a failed write costs nothing.
    // Appending has no such protection.
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    if (file.write(bytes) != bytes.size())
        return FALSE;
    return file.commit() ? TRUE : FALSE;
}

}  // namespace

CString CFileHelper::m_strKey = CFileHelper::ReadKeySetting(CFileHelper::kKeySettingFile);
ARACrypt CFileHelper::m_araCrypt;

CString CFileHelper::ReadString(const CString& path)
{
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a missing file is created: one that exists but cannot be read keeps its bytes.
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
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
        // Adds the separator on the first round only; later rounds find it there. An entry "a"
        // with target "out" goes to "out\a", and a folder "a" repeats this one level down.
        if (!target.IsEmpty() && target[target.GetLength() - 1] != u'\\' && target[target.GetLength() - 1] != u'/')
            target += u'\\';
        QDir().mkdir(LocalPath(target));
        // The caller's openMode counts only for a single file; files inside a folder are created
        // or overwritten.
        CopyAndConverter(CString(entry.filePath()), target + CString(entry.fileName()),
                         CFile::modeCreate | CFile::modeWrite);
    }
}

void CFileHelper::CopyFile(const CString& source, const CString& target, UINT openMode)
{
    CFile in;
    CFile out;
    if (!in.Open(source, CFile::modeRead | CFile::shareDenyWrite) || !out.Open(target, openMode))
        return;
    try {
        char buffer[kPieceLength];
        // A file of 2500 bytes is enciphered as pieces of 1000, 1000 and 500. Changing the piece
        // length would shift the keystream restarts and make the copies unreadable to their
        // readers.
        while (const UINT read = in.Read(buffer, kPieceLength)) {
            CStringA piece(buffer, static_cast<int>(read));
            m_araCrypt.TransformText(m_strKey, piece);
            out.Write(piece.GetString(), read);
        }
    } catch (const CFileException&) {
        // A file that fails midway is left as far as it got, like one that cannot be opened.
    }
}

void CFileHelper::ConverterKeyContent(CString key, CStringA& content, int pieceLength)
{
    if (pieceLength <= 0) {
        m_araCrypt.TransformText(key, content);
        return;
    }
    CStringA result;
    // With GetKey() and kPieceLength this yields the same bytes as CopyFile. The last piece may be
    // shorter.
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
    CAppConfig config;
    config.Open(configPath);
    const CString key = config.GetValue(kKeySettingName).Trim();
    // A value of blanks counts as missing, since it is trimmed first.
    return key.IsEmpty() ? CString(kDefaultKey) : key;
}
