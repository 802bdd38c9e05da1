// An administrator inspects an account set with the engine's own shell, which
// knows the collation and the dialect's functions once the installation's
// extension is loaded.

#include "testsupport/AccountSetFixture.h"

#include <QProcess>

namespace administration_shell_test {

// The shell's output for one statement on data/estate.db, after the given
// dot-commands; its exit code goes to `code`.
std::string Shell(const QStringList& commands, const QString& statement, int& code)
{
    QStringList arguments{"-batch"};
    for (const QString& command : commands)
        arguments << "-cmd" << command;
    arguments << "data/estate.db" << statement;
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start("sqlite3", arguments);
    if (!shell.waitForFinished(60000))
        return "no answer";
    code = shell.exitCode();
    return shell.readAll().trimmed().toStdString();
}

TEST_F(NewAccountSet, EngineShellChecksAndQueriesAnAccountSetWithTheExtension)
{
    CAdoUtil::ReleaseConnection();
    const QString load = QStringLiteral(".load " ESTATE_HOME "/libRowGateSql");
    struct Case {
        QStringList commands;
        const char* statement;
        int code;
        std::string output;
    };
    const Case cases[] = {
        {{load}, "pragma integrity_check", 0, "ok"},
        // The name compares through the collation (case ignored) and len is the dialect's.
        {{load}, "select len(username) from operatorpopedom where name = 'ADMIN'", 0, "5"},
        {{load}, "select count(*) from operatorpopedom where name = 'admin  ' collate Chinese_PRC_CI_AS", 0, "1"},
        // Without it the shell cannot even check the file: it knows neither the
        // collation nor the folding function of the indexes.
        {{}, "pragma integrity_check", 1, "Error: in prepare, "},
    };
    for (const Case& c : cases) {
        int code = -1;
        const std::string output = Shell(c.commands, c.statement, code);
        EXPECT_EQ(code, c.code) << c.statement << ": " << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << c.statement << ": " << output;
        if (c.code == 0) {
            EXPECT_EQ(output, c.output) << c.statement;
        }
    }
}

}  // namespace administration_shell_test
