#pragma once
// The database server's own client programs (dump and restore), run with an
// argument vector. A password reaches them only through a password file of
// the moment, readable by the user alone and named in no folder, which the
// child inherits. A tool ends when the program that started it dies.

#include "platform/rowgate/ServerDriver.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace dbadmin {

// The program of that name: the newest installed server version's, else the
// one on the search path; empty when there is none.
QString ServerToolPath(const QString& name);

// The arguments that reach the server as the login does, without the password.
QStringList ServerToolLogin(const rowgate::ServerLogin& login);

// The line of a password file that gives the password for every server.
QByteArray PasswordFileLine(const std::string& password);

// Runs the program with the login's arguments before the given ones and
// answers its output; throws DbAdminError with its error output when it fails.
QByteArray RunServerTool(const QString& name, const rowgate::ServerLogin& login, const QStringList& arguments);

}  // namespace dbadmin
