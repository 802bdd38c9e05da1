#pragma once
// The files of the embedded engine's databases: the installation's data folder
// under the current folder, one file NAME.db per account set. Finding an
// account set's file by name is RowGate's (rowgate::FindAccountSetFile).

#include <QString>
#include <QStringList>

namespace dbadmin {

QString CurrentDataFolder();
// Whether the path lies in the data folder or in a folder below it, links
// and ".." resolved (the file itself need not exist).
bool IsInDataFolder(const QString& path);
// A name that can stand as a file name in the data folder: no control characters,
// ";", "=", path separators or "..", and short enough for a file name.
bool IsFileSafeName(const QString& name);
QString NewAccountSetFilePath(const QString& name);
QStringList AccountSetNames();

}  // namespace dbadmin
