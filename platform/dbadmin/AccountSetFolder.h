#pragma once
// Where the embedded engine keeps its account sets: the server "(local)" (or
// "(local)\ANY") is the installation's data folder, and account set NAME is the
// file NAME.db in it, the name matched without regard to letter case.

#include <QString>
#include <QStringList>

namespace dbadmin {

bool IsLocalServer(const QString& server);
// The data folder of the current folder's installation.
QString CurrentDataFolder();
// A name that can stand as a file name in the data folder: no control characters,
// ";", "=", path separators or "..", and short enough for a file name.
bool IsFileSafeName(const QString& name);
// The path of the account set's file, or empty when the folder holds none of that name.
QString FindAccountSetFile(const QString& folder, const QString& name);
QString NewAccountSetFilePath(const QString& folder, const QString& name);
QStringList AccountSetNames(const QString& folder);

} // namespace dbadmin
