#pragma once
// RowGate's driver interface: for the platform layer and the test fixtures;
// business code uses RowGate.h.
// Connection texts in the form the programs keep them:
//   "Provider=SQLOLEDB.1;Initial Catalog=NAME;Data Source=(local)"
// with or without "User ID", "Password" or "Integrated Security"; keys in
// any letter case; a value in double or single quotes may hold ";" (the quote
// itself written twice). "Mode=Read" opens the account set for reading only. The server "(local)" or "(local)\ANYNAME"
// is the embedded engine, whose account set NAME is the file data/NAME.db under the current folder. Any other server,
// "HOST" or "HOST,PORT", is a database server whose database NAME is the account set; it is reached with "User ID" and
// "Password", or as the operating-system user under "Integrated Security".

#include <string>
#include <string_view>

namespace rowgate {

struct ConnectionText {
    std::string catalog;              // "Initial Catalog"
    std::string server;               // "Data Source"
    bool readOnly = false;            // "Mode=Read"
    std::string user;                 // "User ID"
    std::string password;             // "Password"
    bool integratedSecurity = false;  // "Integrated Security" SSPI or true
};

// A database server named "HOST" or "HOST,PORT" (a host that begins with
// "/" is the folder of the server's local socket).
struct ServerAddress {
    std::string host;
    std::string port;  // "" for the server's default
};

ServerAddress ParseServerAddress(std::string_view server);

// A value as it stands in a connection text: in double quotes when it holds
// ";", a quote or blanks at its ends.
std::string ConnectionValue(std::string_view value);

// Throws SqlError when a key is missing or a part is not "key=value".
ConnectionText ParseConnectionText(std::string_view text);

bool IsEmbeddedServer(std::string_view server);

// The file of account set name in the data folder under the current folder,
// matched without regard to letter case; empty when there is none.
std::string FindAccountSetFile(std::string_view name);

// The database file a connection text names. Throws SqlError, naming the
// cause, for another server, a missing data folder or a missing account set.
std::string DatabaseFileOf(std::string_view connectionText);

}  // namespace rowgate
