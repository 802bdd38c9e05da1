#pragma once
// The account-set databases of a database server other than the embedded
// engine, reached with one login. Names are matched as the embedded engine
// matches them, without regard to letter case. Every operation throws
// DbAdminError, whose text describes the failure for the operator.
//
// A restore reads the dump into a database NAME_restore_PID beside the
// account set and swaps the names once it is whole, the old set going to
// NAME_replaced_PID until it is dropped. A restore cut short leaves these
// behind; they are no account sets of their own, and names of that form are
// not given to one.

#include "platform/afx/CString.h"
#include "platform/rowgate/ServerDriver.h"

#include <QString>

#include <vector>

namespace dbadmin {

class DatabaseServer {
public:
    DatabaseServer(const CString& server, const CString& login, const CString& password, bool loginSecure);

    // Whether the name is of the form a restore gives the databases beside an account set.
    static bool IsRestoreLeftover(const CString& database);

    // Fails unless the server accepts the login.
    void CheckLogin() const;
    std::vector<CString> Databases() const;
    // The name the server knows the database by; empty when there is none.
    CString Find(const CString& name) const;
    // Whether the database holds the table config, read without changing it.
    bool IsAccountSet(const CString& name) const;
    void Create(const CString& name) const;
    void Drop(const CString& name) const;
    // A dump in the server's own archive form, into a new file made as
    // rowgate::CreatePrivateFile makes one.
    void Backup(const CString& name, const QString& file) const;
    void CheckDump(const QString& file) const;
    // Refused while any session is connected to the database, or while
    // another restore of the name runs; the database keeps its old content
    // until the dump is read whole.
    void Restore(const QString& file, const CString& name) const;
    // Puts right what restores cut short have left, for every name that no
    // restore is running for: an account set that had been moved aside takes
    // its name back when that is free, the rest is dropped.
    void ClearRestoreLeftovers() const;
    // The connection text of a database; the password only quoted inside it.
    CString ConnectionText(const CString& database) const;

private:
    CString RequireExisting(const CString& name) const;
    // The leftovers of the name; only while its restore lock is held.
    void ClearLeftoversOf(const CString& name) const;
    template <typename Step>
    auto Driver(Step step) const;

    CString m_server;
    rowgate::ServerLogin m_login;
};

}  // namespace dbadmin
