#pragma once
// RowGate's driver interface: for the platform layer and the test fixtures;
// business code uses RowGate.h.
// Databases on a database server, for the account sets of an office with
// several desks: each account set is one database of the server.

#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/SqlDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace rowgate {

// How to reach a server: its address and the login, or the operating-system
// user when integratedSecurity is set (user and password then unused).
struct ServerLogin {
    ServerAddress address;
    std::string user;
    std::string password;
    bool integratedSecurity = false;
};

ServerLogin ServerLoginOf(const ConnectionText& text);

// Opens the database of an account set on the server, ready for the
// dialect. Throws SqlError when the server or the database cannot be reached.
std::unique_ptr<SqlConnection> OpenServerDatabase(const ServerLogin& login, const std::string& database,
                                                  bool readOnly = false);

// The account-set databases of the server (its own template and
// administration databases left out), by name.
std::vector<std::string> ServerDatabases(const ServerLogin& login);

// Creates an empty database; fails when one of that name exists.
void CreateServerDatabase(const ServerLogin& login, const std::string& database);

// Creates the database `to` as a copy of `from`; fails when one of that name
// exists, or while another session is connected to `from`.
void CopyServerDatabase(const ServerLogin& login, const std::string& from, const std::string& to);

// Removes the database; refused while any other session is connected to it.
void DropServerDatabase(const ServerLogin& login, const std::string& database);

// Whether the database holds a table of that name (letter case ignored),
// read without preparing the database for the dialect.
bool ServerDatabaseHasTable(const ServerLogin& login, const std::string& database, const std::string& table);

// Gives the database another name; refused while any session is connected to it.
void RenameServerDatabase(const ServerLogin& login, const std::string& from, const std::string& to);

// The number of sessions other than the caller's connected to the database,
// once those that are ending have had a moment to end.
int OtherServerSessions(const ServerLogin& login, const std::string& database);

}  // namespace rowgate
