#pragma once
// A management connection to a database server, as the account-set tools use
// it. The one server is the embedded engine "(local)": its databases are the
// account-set files of the installation's data folder. Every operation throws
// DbAdminError, whose text describes the failure for the operator.

#include "platform/afx/CString.h"

#include <vector>

namespace dbadmin {

struct DatabaseInfo {
    CString name;
    bool systemObject = false;
};

class ServerConnection {
public:
    static std::vector<CString> AvailableServers();

    void SetLoginSecure(bool secure) { m_loginSecure = secure; }
    bool LoginSecure() const { return m_loginSecure; }
    // The embedded engine asks for no login; login and password are kept for
    // the callers that read them back.
    void Connect(const CString& server, const CString& login, const CString& password);
    void Disconnect();
    void Reconnect();
    // The server name while connected, empty otherwise.
    const CString& Name() const { return m_name; }
    const CString& Login() const { return m_login; }
    const CString& Password() const { return m_password; }

    std::vector<DatabaseInfo> Databases() const;
    // Database names are matched without regard to letter case.
    bool HasDatabase(const CString& name) const;
    void CreateDatabase(const CString& name);
    // Refused while any other connection has the database open.
    void DropDatabase(const CString& name);
    // Writes a consistent copy of the database into the file, replacing the
    // file only once the copy is complete; others may go on writing meanwhile.
    void BackupDatabase(const CString& name, const CString& file);
    // Throws unless the file is an account-set database (it holds the table config).
    void CheckAccountSetFile(const CString& file) const;
    // Copies the backup's content into the database (created when missing);
    // open connections to it see the restored content.
    void RestoreDatabase(const CString& file, const CString& name);
    // Runs the script in the database batch by batch at its "GO" lines.
    void ExecuteImmediate(const CString& database, const CString& script);

private:
    void RequireConnected() const;
    QString RequireDatabaseFile(const CString& name) const;

    bool m_loginSecure = false;
    CString m_name;
    CString m_login;
    CString m_password;
};

}  // namespace dbadmin
