#pragma once
// Writes the way another program at another desk would: from a child process
// with its own connection to the account set, committed before the call
// returns. For the tests of a row changed between its listing and its write.

#include "platform/rowgate/CAdoUtil.h"
#include "testsupport/AccountSetFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

// TRUE when the child connected and the statements (one batch) succeeded.
// The engine's connections must not cross a fork: the default connection is
// closed for it and opened again afterwards, and no other may be open.
inline bool RunAsOtherProgram(const std::string& sql, const std::string& accountSet = "estate")
{
    const CString connectionText(ConnectionText(accountSet));
    CAdoUtil::ReleaseConnection();
    const pid_t child = fork();
    if (child == 0) {
        CAdoConnection connection;
        const bool done =
            CAdoUtil::Connect(connection, connectionText) && CAdoUtil::ExecuteNonQuerySql(CString(sql), &connection);
        _exit(done ? 0 : 1);
    }
    int status = 0;
    const bool done = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return CAdoUtil::SetDefaultConnection(connectionText) && done;
}
