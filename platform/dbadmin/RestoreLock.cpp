#include "platform/dbadmin/RestoreLock.h"

#include "platform/dbadmin/DbAdminError.h"

#include <libpq-fe.h>

#include <cstdint>
#include <list>
#include <string>

namespace dbadmin {

namespace {

// The first key of every restore's lock; the second is the name's.
constexpr int kRestoreLocks = 7460002;
// How long a restore waits for the lock: a pass that clears a restore's
// leftovers holds it for a moment, another restore of the name for its run.
constexpr char kPatience[] = "5s";
// The server's error codes of a lock not granted in time and of a database in use.
constexpr char kLockNotAvailable[] = "55P03";
constexpr char kObjectInUse[] = "55006";

// The name without regard to letter case, as one number.
int NameKey(const CString& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : name.toQString().toCaseFolded().toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

Result Exec(pg_conn* session, const std::string& sql)
{
    return Result(PQexec(session, sql.c_str()));
}

bool Succeeded(const Result& result)
{
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string ErrorCode(const Result& result)
{
    const char* code = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    return code ? code : "";
}

QString ErrorText(pg_conn* session)
{
    return QString::fromUtf8(PQerrorMessage(session)).trimmed();
}

// A session on the server's administration database, as RowGate reaches it.
pg_conn* Connect(const rowgate::ServerLogin& login)
{
    std::vector<const char*> keys;
    std::vector<const char*> values;
    std::list<std::string> texts;  // the values stay in place until the call
    auto add = [&](const char* key, const std::string& value) {
        if (!value.empty()) {
            keys.push_back(key);
            values.push_back(texts.emplace_back(value).c_str());
        }
    };
    add("host", login.address.host);
    add("port", login.address.port);
    add("dbname", "postgres");
    if (!login.integratedSecurity) {
        add("user", login.user);
        add("password", login.password);
    }
    add("application_name", "estate restore");
    add("client_encoding", "UTF8");
    add("connect_timeout", "15");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    pg_conn* session = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(session) != CONNECTION_OK) {
        const QString error = ErrorText(session);
        PQfinish(session);
        Fail(error);
    }
    return session;
}

}  // namespace

std::unique_ptr<RestoreLock> RestoreLock::Take(const rowgate::ServerLogin& login, const CString& name)
{
    return Acquire(login, name, true);
}

std::unique_ptr<RestoreLock> RestoreLock::TryTake(const rowgate::ServerLogin& login, const CString& name)
{
    return Acquire(login, name, false);
}

std::unique_ptr<RestoreLock> RestoreLock::Acquire(const rowgate::ServerLogin& login, const CString& name, bool wait)
{
    // Owns the session from here on: it ends, and lets the lock go, on every way out.
    std::unique_ptr<RestoreLock> lock(new RestoreLock(Connect(login)));
    const std::string keys = std::to_string(kRestoreLocks) + ", " + std::to_string(NameKey(name));
    if (!wait) {
        const Result taken = Exec(lock->m_session, "SELECT pg_try_advisory_lock(" + keys + ")");
        if (!Succeeded(taken))
            Fail(ErrorText(lock->m_session));
        return std::string(PQgetvalue(taken.get(), 0, 0)) == "t" ? std::move(lock) : nullptr;
    }
    if (!Succeeded(Exec(lock->m_session, std::string("SET lock_timeout = '") + kPatience + "'")))
        Fail(ErrorText(lock->m_session));
    const Result taken = Exec(lock->m_session, "SELECT pg_advisory_lock(" + keys + ")");
    if (ErrorCode(taken) == kLockNotAvailable)
        return nullptr;
    if (!Succeeded(taken) || !Succeeded(Exec(lock->m_session, "RESET lock_timeout")))
        Fail(ErrorText(lock->m_session));
    return lock;
}

RestoreLock::~RestoreLock()
{
    PQfinish(m_session);
}

bool RestoreLock::RenameTogether(const std::vector<std::pair<CString, CString>>& renames)
{
    auto identifier = [this](const CString& name) {
        const QByteArray bytes = name.toQString().toUtf8();
        char* quoted = PQescapeIdentifier(m_session, bytes.constData(), size_t(bytes.size()));
        if (!quoted)
            Fail(ErrorText(m_session));
        const std::string text = quoted;
        PQfreemem(quoted);
        return text;
    };
    std::string sql = "BEGIN;";
    for (const auto& [from, to] : renames)
        sql += " ALTER DATABASE " + identifier(from) + " RENAME TO " + identifier(to) + ";";
    const Result renamed = Exec(m_session, sql + " COMMIT");
    if (Succeeded(renamed))
        return true;
    const QString error = ErrorText(m_session);
    Exec(m_session, "ROLLBACK");
    if (ErrorCode(renamed) == kObjectInUse)
        return false;
    Fail(error);
}

std::vector<CString> RestoreLock::ProgramsOn(const CString& database) const
{
    const std::string name = database.toStdString();
    const char* values[] = {name.c_str()};
    const Result programs(PQexecParams(m_session,
                                       "SELECT DISTINCT application_name FROM pg_stat_activity WHERE backend_type = "
                                       "'client backend' AND datname = $1 AND application_name <> '' ORDER BY 1",
                                       1, nullptr, values, nullptr, nullptr, 0));
    std::vector<CString> names;
    if (!Succeeded(programs))
        return names;
    for (int row = 0; row < PQntuples(programs.get()); ++row)
        names.emplace_back(std::string(PQgetvalue(programs.get(), row, 0)));
    return names;
}

}  // namespace dbadmin
