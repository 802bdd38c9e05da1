#pragma once
// The private test server as its owner, the operating-system user, for the
// tests that set the server up, and the server's one login that must give its
// password (scripts/server-cluster asks a password of that role alone).

#include "testsupport/AccountSetFixture.h"

#include <libpq-fe.h>

#include <string>

inline constexpr char kPasswordRole[] = "estate_password";
inline constexpr char kRolePassword[] = "pw:with;semi\\slash";

// Runs a statement in a database of the test server as its owner: the first
// value of a query, "" for a command, or the server's error.
inline std::string AsServerOwner(const std::string& sql, const std::string& database = "postgres")
{
    const rowgate::ServerAddress address = rowgate::ParseServerAddress(TestServer());
    const char* keys[] = {"host", "port", "dbname", nullptr};
    const char* values[] = {address.host.c_str(), address.port.empty() ? nullptr : address.port.c_str(),
                            database.c_str(), nullptr};
    PGconn* connection = PQconnectdbParams(keys, values, 0);
    PGresult* result = PQexec(connection, sql.c_str());
    std::string answer;
    if (PQresultStatus(result) == PGRES_TUPLES_OK)
        answer = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    else if (PQresultStatus(result) != PGRES_COMMAND_OK)
        answer = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    return answer;
}

// Makes the login that must give its password, unless it exists: "" or the error.
inline std::string MakePasswordRole()
{
    return AsServerOwner(std::string("DO $$ BEGIN CREATE ROLE ") + kPasswordRole + " LOGIN CREATEDB PASSWORD '" +
                         kRolePassword + "'; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
}

// A test's turn among the tests that leave restore leftovers on the test
// server or clear them. A console connecting to the server, like
// ClearRestoreLeftovers, clears the leftovers of every name, also another
// test program's while it looks at them; so such tests take turns, each
// holding a lock of the server's for its whole run.
class RestoreLeftoverTurn {
public:
    RestoreLeftoverTurn()
    {
        const rowgate::ServerAddress address = rowgate::ParseServerAddress(TestServer());
        const char* keys[] = {"host", "port", "dbname", nullptr};
        const char* values[] = {address.host.c_str(), address.port.empty() ? nullptr : address.port.c_str(), "postgres",
                                nullptr};
        m_session = PQconnectdbParams(keys, values, 0);
        PGresult* taken = PQexec(m_session, "SELECT pg_advisory_lock(7460099)");
        if (PQresultStatus(taken) != PGRES_TUPLES_OK)
            ADD_FAILURE() << "no turn among the tests of restore leftovers: " << PQerrorMessage(m_session);
        PQclear(taken);
    }
    ~RestoreLeftoverTurn() { PQfinish(m_session); }
    RestoreLeftoverTurn(const RestoreLeftoverTurn&) = delete;
    RestoreLeftoverTurn& operator=(const RestoreLeftoverTurn&) = delete;

private:
    PGconn* m_session;
};
