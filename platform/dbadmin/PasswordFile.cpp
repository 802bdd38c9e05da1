/*
 * Keeps login passwords in the PostgreSQL client library's password file. An entry is put together
 * from escaped fields, and the new contents are assembled in memory from that entry and the old
 * lines of other logins. They then take the old file's place by a rename, so a reader finds either
 * the old contents or the new.
 */
#include "platform/dbadmin/PasswordFile.h"

#include "platform/dbadmin/DbAdminError.h"
#include "platform/rowgate/ConnectionText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace dbadmin {

QByteArray PasswordFileField(const std::string& value)
{
    QByteArray field;
    for (const char c : value) {
        // Without the backslash a colon in a value would end its field: a:b becomes a\:b.
        if (c == ':' || c == '\\')
            field += '\\';
        field += c;
    }
    return field;
}

QString ServerPasswordFilePath()
{
    const QString named = qEnvironmentVariable("PGPASSFILE");
    return named.isEmpty() ? QDir::home().filePath(QStringLiteral(".pgpass")) : named;
}

void KeepServerPassword(const CString& server, const CString& login, const CString& password)
{
    const rowgate::ServerAddress address = rowgate::ParseServerAddress(server.toStdString());
    const QByteArray key = PasswordFileField(address.host) + ':' +
                           (address.port.empty() ? "*" : PasswordFileField(address.port)) +
                           ":*:" + PasswordFileField(login.toStdString()) + ':';
    const QString path = ServerPasswordFilePath();
    QByteArray contents = key + PasswordFileField(password.toStdString()) + '\n';
    QFile old(path);
    if (old.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : old.readAll().split('\n')) {
            // The key ends with its own colon, so the entry of login anna survives when ann is
            // saved.
            if (!line.isEmpty() && !line.startsWith(key))
                contents += line + '\n';
        }
    } else if (old.exists()) {
        Fail(QStringLiteral("无法读取密码文件“%1”").arg(path));
    }
    // A temporary file is made readable by its owner alone before the password goes in.
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.pgpass-XXXXXX"));
    file.setAutoRemove(true);
    // Flushed before the rename, so that the file is complete once it carries the real name.
    if (!file.open() || file.write(contents) != contents.size() || !file.flush() ||
        std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        Fail(QStringLiteral("无法写入密码文件“%1”").arg(path));
    file.setAutoRemove(false);
}

}  // namespace dbadmin
