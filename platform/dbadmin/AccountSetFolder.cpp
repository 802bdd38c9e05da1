/*
 * Ties account set names to their NAME.db files in the data folder, and checks names and paths
 * before they are used there. The folder is worked out anew on each call from the process's
 * current folder, so a change of current folder changes the answers of all the functions that use
 * it.
 */
#include "platform/dbadmin/AccountSetFolder.h"

#include "platform/afx/InstallPaths.h"

#include <QDir>
#include <QFileInfo>

namespace dbadmin {

namespace {

const QString kSuffix = QStringLiteral(".db");
// A file name holds at most 255 bytes; the longest name made from an account
// set's is that of the journal of its file while it is being written.
constexpr qsizetype kMaxNameBytes = 255 - static_cast<qsizetype>(sizeof(".db.part-journal") - 1);

}  // namespace

QString CurrentDataFolder()
{
    return QDir::current().absoluteFilePath(QString::fromLatin1(install::kDataFolder));
}

bool IsInDataFolder(const QString& path)
{
    // canonicalFilePath gives an empty text for a folder that does not exist, so a missing data
    // folder or parent folder means "no".
    const QString data = QFileInfo(CurrentDataFolder()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // The added "/" keeps a sibling out: "/app/data2" starts with "/app/data" but does not lie in
    // it.
    return !data.isEmpty() && !folder.isEmpty() && (folder == data || folder.startsWith(data + u'/'));
}

bool IsFileSafeName(const QString& name)
{
    // The limit counts UTF-8 bytes, not characters: 255 less the 16 of ".db.part-journal" leaves
    // 239, which is 79 Chinese characters of three bytes each.
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || name.toUtf8().size() > kMaxNameBytes)
        return false;
    for (const QChar ch : name) {
        // ";" and "=" would be legal in a file name, but they divide the parts of a connection
        // text.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch == u';' || ch == u'=' || ch == u'/' || ch == u'\\')
            return false;
    }
    return true;
}

QString NewAccountSetFilePath(const QString& name)
{
    return QDir(CurrentDataFolder()).absoluteFilePath(name + kSuffix);
}

QStringList AccountSetNames()
{
    QDir dir(CurrentDataFolder());
    dir.setNameFilters({QStringLiteral("*") + kSuffix});
    // Hidden files are included because a name may begin with a dot, which IsFileSafeName accepts.
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& file : dir.entryList())
        names.append(file.chopped(kSuffix.size()));
    return names;
}

}  // namespace dbadmin
