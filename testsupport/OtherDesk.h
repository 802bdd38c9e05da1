#pragma once
// Another desk saving at the same moment as the test's own, in a process of
// its own (the program OtherDesk beside the test programs). When the
// constructor returns, the other desk has begun its transaction and written
// its rows; it commits them a moment later. A check that the test's desk
// makes outside its own transaction misses those rows, and its write then
// follows theirs; a check made inside its transaction waits for their
// commit and sees them.
//
//     OtherDesk other(ConnectionText("estate"), {"insert into room ..."});
//     ASSERT_EQ(other.Failure(), "");
//     Click(dialog, 3001);  // the same number, saved meanwhile
//     EXPECT_EQ(other.Finish(), "");

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class OtherDesk {
public:
    // How long the other desk keeps its rows uncommitted: long enough for the
    // test's desk to make its checks and reach its write.
    static constexpr int kHoldMilliseconds = 500;

    OtherDesk(const std::string& connectionText, const std::vector<std::string>& statements)
    {
        std::vector<std::string> arguments{ESTATE_TEST_BIN "/OtherDesk", connectionText,
                                           std::to_string(kHoldMilliseconds)};
        arguments.insert(arguments.end(), statements.begin(), statements.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0) {
            m_failure = "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
            m_failure = std::string("cannot start ") + argv[0];
        }
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        m_output = output[0];
        if (m_pid > 0 && ReadLine() != "holding")
            m_failure = m_said.empty() ? "the other desk ended" : m_said;
    }

    ~OtherDesk()
    {
        if (m_pid > 0 && m_status < 0)
            Finish();
        if (m_output >= 0)
            close(m_output);
    }

    OtherDesk(const OtherDesk&) = delete;
    OtherDesk& operator=(const OtherDesk&) = delete;

    // "" while the other desk holds its rows or after it committed them;
    // otherwise what went wrong.
    const std::string& Failure() const { return m_failure; }

    // Waits for the other desk to end: "" when it committed its rows.
    std::string Finish()
    {
        if (m_pid <= 0)
            return m_failure;
        if (m_status < 0 && waitpid(m_pid, &m_status, 0) != m_pid)
            m_status = 1;
        if (!m_failure.empty())
            return m_failure;
        if (WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0)
            return "";
        const std::string said = ReadLine();
        return said.empty() ? "the other desk failed" : said;
    }

private:
    // The next line the other desk said, waiting for it up to a minute; "" at its end.
    std::string ReadLine()
    {
        std::string line;
        pollfd wait{m_output, POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 60000) > 0 && read(m_output, &c, 1) == 1 && c != '\n')
            line += c;
        m_said = line;
        return line;
    }

    pid_t m_pid = -1;
    int m_output = -1;
    int m_status = -1;
    std::string m_failure;
    std::string m_said;
};
