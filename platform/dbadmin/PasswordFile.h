#pragma once
// Where a database server's password is kept for every program of the user:
// the server client library's own password file, readable by the user alone,
// which the library reads when a connection text carries no password.

#include "platform/afx/CString.h"

#include <QString>

namespace dbadmin {

// A host, port, login or password as a field of the file, each colon and backslash escaped.
QByteArray PasswordFileField(const std::string& value);

// The file named by PGPASSFILE, else .pgpass in the home folder.
QString ServerPasswordFilePath();

// Writes the login's password for the server (every database of it) into the
// file, replacing the login's earlier entry; the entry goes first so that no
// broader entry before it takes its place. Throws DbAdminError.
void KeepServerPassword(const CString& server, const CString& login, const CString& password);

}  // namespace dbadmin
