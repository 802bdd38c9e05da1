#pragma once
// Other programs at other desks, for the tests of what one program meets
// while another works on the same account set: OtherProgram holds the set
// open from a child process until End; RunAsOtherProgram writes from one.

#include "platform/afx/LastError.h"
#include "platform/afx/NamedMutex.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ServerDriver.h"
#include "testsupport/AccountSetFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// Another program with an account set open: a child process that opens its
// own connection through the connection text and holds it until End, and
// holds the single-instance mark given (NamedMutex.h) as a program of the
// system holds its own. The test's default connection, which a child must not
// inherit, is let go meanwhile and opened again on the same account set.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& connectionText, const char* mark = "")
        : m_connectionText(connectionText), m_mark(mark)
    {
        CAdoUtil::ReleaseConnection();
        int ready[2];
        int ended[2];
        if (pipe(ready) != 0 || pipe(ended) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
            HoldOpen(ready[1], ended);
        close(ready[1]);
        close(ended[0]);
        m_ended = ended[1];
        char opened = 0;
        m_opened = read(ready[0], &opened, 1) == 1 && opened == 'o';
        close(ready[0]);
        CAdoUtil::SetDefaultConnection(CString(m_connectionText));
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    ~OtherProgram() { End(); }

    bool Opened() const { return m_opened; }

    // Ends the program and, on a server, waits until the server no longer
    // lists its session, which outlives the process for a moment.
    void End()
    {
        if (m_pid <= 0)
            return;
        close(m_ended);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
        if (TestServer().empty())
            return;
        CAdoUtil::ReleaseConnection();
        const std::string database = rowgate::ParseConnectionText(m_connectionText).catalog;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (rowgate::OtherServerSessions(TestServerLogin(), database) > 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        CAdoUtil::SetDefaultConnection(CString(m_connectionText));
    }

private:
    // The child: tells whether it opened the set, then holds its connection
    // until the test closes its end of the pipe.
    [[noreturn]] void HoldOpen(int ready, const int ended[2]) const
    {
        close(ended[1]);
        // The mark is kept for the child's life, as a program keeps its own.
        const bool marked = !*m_mark || (CreateMutex(nullptr, TRUE, m_mark) && GetLastError() == ERROR_SUCCESS);
        CAdoConnection connection;
        const bool opened = marked && CAdoUtil::Connect(connection, CString(m_connectionText)) &&
                            CAdoUtil::ExecuteInt("select 1", &connection) == 1;
        const char answer = opened ? 'o' : 'f';
        char request = 0;
        if (write(ready, &answer, 1) == 1)
            while (read(ended[0], &request, 1) > 0) {
            }
        connection.Close();
        _exit(0);
    }

    std::string m_connectionText;
    const char* m_mark;
    pid_t m_pid = -1;
    int m_ended = -1;
    bool m_opened = false;
};

// Writes the way another program at another desk would: from a child process
// with its own connection to the account set, committed before the call
// returns. For the tests of a row changed between its listing and its write.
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
