#pragma once
// A restore of an account set on a database server, marked on the server: a
// lock of the server's, held by a session of the restoring process from the
// restore's start to its end. The server lets the lock go when the session
// ends, also when the process is killed, so it never outlives the restore,
// and the server's restore program, a child of the process, ends with it.
// Any process, on this desk or another, learns from the server whether a
// restore of a name is running by asking for its lock. Names that differ only
// in letter case share a lock; two names may share one by chance, which only
// makes their restores wait for each other.

#include "platform/afx/CString.h"
#include "platform/rowgate/ServerDriver.h"

#include <memory>
#include <utility>
#include <vector>

struct pg_conn;

namespace dbadmin {

class RestoreLock {
public:
    // The lock of the name, waiting a few seconds for a process that holds
    // it; null when it stays held. Throws DbAdminError when the server cannot
    // be reached.
    static std::unique_ptr<RestoreLock> Take(const rowgate::ServerLogin& login, const CString& name);
    // The lock of the name when it is free at once, else null.
    static std::unique_ptr<RestoreLock> TryTake(const rowgate::ServerLogin& login, const CString& name);

    RestoreLock(const RestoreLock&) = delete;
    RestoreLock& operator=(const RestoreLock&) = delete;
    ~RestoreLock();

    // Gives databases their new names in one transaction, in order: all of
    // them or none. False, with nothing renamed, when a session is connected
    // to one of them; throws DbAdminError on any other failure.
    bool RenameTogether(const std::vector<std::pair<CString, CString>>& renames);

    // The programs connected to the database, each once, by the names they
    // give the server; none when the server does not tell.
    std::vector<CString> ProgramsOn(const CString& database) const;

private:
    explicit RestoreLock(pg_conn* session) : m_session(session) {}
    static std::unique_ptr<RestoreLock> Acquire(const rowgate::ServerLogin& login, const CString& name, bool wait);

    pg_conn* m_session;
};

}  // namespace dbadmin
