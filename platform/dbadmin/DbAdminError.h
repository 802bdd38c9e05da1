#pragma once
// The failure of a server operation; what() is the description shown to the operator (UTF-8).

#include <QString>

#include <stdexcept>
#include <string>

namespace dbadmin {

class DbAdminError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A refusal because other programs have the database open; action is what
// is refused ("删除", "还原"), heldBy what holds it and what to do, where told
// (AccountSetHolders.h).
class DatabaseInUse : public DbAdminError {
public:
    DatabaseInUse(const std::string& name, const std::string& action, const std::string& heldBy = "")
        : DbAdminError("数据库“" + name + "”正在使用，无法" + action + (heldBy.empty() ? "" : "：" + heldBy))
    {
    }
};

// Throws a DbAdminError with description.
[[noreturn]] inline void Fail(const QString& description)
{
    throw DbAdminError(description.toStdString());
}

}  // namespace dbadmin
