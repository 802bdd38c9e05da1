#pragma once
// A management connection to a database server, as the account-set tools use
// it. The server "(local)" (or "(local)\NAME") is the embedded engine: its
// databases are the account-set files of the installation's data folder. Any
// other server, "HOST" or "HOST,PORT", is a database server reached with the
// login and password, or as the operating-system user when the login is
// secure. Every operation throws DbAdminError, whose text describes the
// failure for the operator.

#include "platform/afx/CString.h"
#include "platform/dbadmin/DatabaseServer.h"

#include <optional>
#include <vector>

namespace dbadmin {

struct DatabaseInfo {
    CString name;
    bool systemObject = false;
};

class ServerConnection {
public:
    // "(local)" first, then the servers of the setting "Servers" of
    // config.txt, separated by ";".
    static std::vector<CString> AvailableServers();

    void SetLoginSecure(bool secure) { m_loginSecure = secure; }
    bool LoginSecure() const { return m_loginSecure; }
    // The embedded engine asks for no login; login and password are kept for
    // the callers that read them back. A database server checks them.
    void Connect(const CString& server, const CString& login, const CString& password);
    // Connects to the server an account set's connection text names, with its
    // login; answers the database the text names.
    CString ConnectFor(const CString& connectionText);
    void Disconnect();
    void Reconnect();
    // The server name while connected, empty otherwise.
    const CString& Name() const { return m_name; }
    const CString& Login() const { return m_login; }
    const CString& Password() const { return m_password; }
    // Whether the connected server is a database server rather than the embedded engine.
    bool IsDatabaseServer() const { return Server() != nullptr; }

    // The databases, without those a restore on a database server leaves beside an account set.
    std::vector<DatabaseInfo> Databases() const;
    // Puts right what restores cut short on a database server have left
    // there, for every name that no restore is running for (see DatabaseServer).
    void ClearRestoreLeftovers() const;
    // Database names are matched without regard to letter case.
    bool HasDatabase(const CString& name) const;
    // An account set's file, as its backups, is made readable by its owner
    // alone (rowgate::CreatePrivateFile).
    void CreateDatabase(const CString& name);
    // Refused with DatabaseInUse while any other connection has the database open.
    void DropDatabase(const CString& name);
    // Writes a consistent copy of the database into the file, replacing the
    // file only once the copy is complete; others may go on writing meanwhile.
    // A database server's copy is a dump in its own archive form.
    void BackupDatabase(const CString& name, const CString& file);
    // Throws unless the file is a copy of an account set (it holds the table
    // config) that this server reads.
    void CheckAccountSetFile(const CString& file) const;
    // Copies the backup's content into the database (created when missing).
    // Refused with DatabaseInUse while any other connection, of this process
    // or another, has the database open.
    void RestoreDatabase(const CString& file, const CString& name);
    // Runs the script in the database batch by batch at its "GO" lines.
    void ExecuteImmediate(const CString& database, const CString& script);

    // Whether a database of a database server holds the table config, read
    // without preparing it for the dialect; false on the embedded engine.
    bool IsServerAccountSet(const CString& database) const;
    // The connection text of a database of the server, as RowGate opens it.
    CString ConnectionText(const CString& database) const;

private:
    void RequireConnected() const;
    // The database server while connected to one, else null.
    const DatabaseServer* Server() const;
    QString RequireDatabaseFile(const CString& name) const;

    bool m_loginSecure = false;
    CString m_name;
    CString m_login;
    CString m_password;
    std::optional<DatabaseServer> m_server;
};

}  // namespace dbadmin
