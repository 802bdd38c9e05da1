#pragma once
// The database operations that the account-set wizard and the database console
// share. Each one reports its own failure in a message box and answers false.

#include "platform/afx/CString.h"
#include "platform/dbadmin/ServerConnection.h"

bool ConnectServer(dbadmin::ServerConnection& server, const CString& serverName, const CString& login,
                   const CString& password, bool windowsAuthentication);
bool DropDatabase(dbadmin::ServerConnection& server, const CString& name);
// True when the name can stand in a file name, a connection text and a
// statement; shows nothing.
bool CheckDbName(const CString& name);
bool CreateDatabase(dbadmin::ServerConnection& server, const CString& name);
bool BackupDatabase(dbadmin::ServerConnection& server, const CString& name, const CString& file);
// Asks before overwriting an existing database unless replace is set; shows
// its own success message. The embedded engine keeps every database in its
// data folder (dataFolder empty) and a backup file holds one set (number 1).
bool RestoreDatabase(dbadmin::ServerConnection& server, const CString& file, const CString& name,
                     const CString& dataFolder, int backupSet, bool replace);
bool RunScriptFile(dbadmin::ServerConnection& server, const CString& name, const CString& scriptFile);
