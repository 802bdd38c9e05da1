#include "platform/dbadmin/AccountSetFolder.h"

#include <QDir>
#include <QFileInfo>

namespace dbadmin {

namespace {

const QString kSuffix = QStringLiteral(".db");
// A file name holds at most 255 bytes; the longest name made from an account
// set's is that of the journal of its file while it is being written.
constexpr qsizetype kMaxNameBytes = 255 - static_cast<qsizetype>(sizeof(".db.part-journal") - 1);

QFileInfoList AccountSetFiles(const QString& folder)
{
    const QStringList patterns{QStringLiteral("*") + kSuffix};
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryInfoList();
}

QString BaseName(const QFileInfo& file)
{
    return file.fileName().chopped(kSuffix.size());
}

} // namespace

bool IsLocalServer(const QString& server)
{
    const QString local = QStringLiteral("(local)");
    return server.compare(local, Qt::CaseInsensitive) == 0
        || server.startsWith(local + QLatin1Char('\\'), Qt::CaseInsensitive);
}

QString CurrentDataFolder()
{
    return QDir::current().absoluteFilePath(QStringLiteral("data"));
}

bool IsFileSafeName(const QString& name)
{
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || name.toUtf8().size() > kMaxNameBytes)
        return false;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch == u';' || ch == u'=' || ch == u'/' || ch == u'\\')
            return false;
    }
    return true;
}

QString FindAccountSetFile(const QString& folder, const QString& name)
{
    for (const QFileInfo& file : AccountSetFiles(folder)) {
        if (BaseName(file).compare(name, Qt::CaseInsensitive) == 0)
            return file.absoluteFilePath();
    }
    return {};
}

QString NewAccountSetFilePath(const QString& folder, const QString& name)
{
    return QDir(folder).absoluteFilePath(name + kSuffix);
}

QStringList AccountSetNames(const QString& folder)
{
    QStringList names;
    for (const QFileInfo& file : AccountSetFiles(folder))
        names.append(BaseName(file));
    return names;
}

} // namespace dbadmin
