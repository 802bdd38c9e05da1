/*
 * Runs PostgreSQL's client programs as child processes and returns what they print. RunServerTool
 * finds the program, puts the password into a nameless file in memory so that it does not show on
 * the command line, and lets the child inherit the descriptor. A run that fails ends in a
 * DbAdminError with the tool's own error text, where it gave one.
 */
#include "platform/dbadmin/ServerTools.h"

#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/PasswordFile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>

namespace dbadmin {

namespace {

QString Text(const std::string& value)
{
    return QString::fromStdString(value);
}

// A file without a name in any folder: it lives only as long as a process
// holds it open, so no password is left behind when the program or the tool
// is killed. The tool reads it as /proc/self/fd/N.
class AnonymousFile {
public:
    explicit AnonymousFile(const QByteArray& contents) : m_file(memfd_create("password", MFD_CLOEXEC))
    {
        // The client library ignores a password file that others may read.
        if (m_file >= 0 && fchmod(m_file, 0600) == 0 &&
            write(m_file, contents.constData(), size_t(contents.size())) == contents.size())
            return;
        // The destructor does not run for an object whose constructor throws, so the descriptor is
        // closed here.
        if (m_file >= 0)
            close(m_file);
        Fail(QStringLiteral("无法写入临时密码文件"));
    }
    AnonymousFile(const AnonymousFile&) = delete;
    AnonymousFile& operator=(const AnonymousFile&) = delete;
    ~AnonymousFile()
    {
        if (m_file >= 0)
            close(m_file);
    }
    int Descriptor() const { return m_file; }

private:
    int m_file;
};

}  // namespace

QString ServerToolPath(const QString& name)
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList numbers = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setNumericMode(true);
    // The swapped arguments sort downwards, and numeric mode puts 16 ahead of 9, so the newest
    // version that has the tool wins. The search path is tried only when no version folder has it.
    std::sort(numbers.begin(), numbers.end(), [&](const QString& a, const QString& b) { return collator(b, a); });
    for (const QString& number : numbers) {
        const QFileInfo tool(versions.filePath(number + QStringLiteral("/bin/") + name));
        if (tool.isExecutable())
            return tool.filePath();
    }
    return QStandardPaths::findExecutable(name);
}

QStringList ServerToolLogin(const rowgate::ServerLogin& login)
{
    QStringList arguments;
    if (!login.address.host.empty())
        arguments << QStringLiteral("--host=") + Text(login.address.host);
    if (!login.address.port.empty())
        arguments << QStringLiteral("--port=") + Text(login.address.port);
    if (!login.integratedSecurity && !login.user.empty())
        arguments << QStringLiteral("--username=") + Text(login.user);
    // Never wait for a password typed at a terminal.
    arguments << QStringLiteral("--no-password");
    return arguments;
}

// The file serves one run with one login, so host, port, database and login are all wildcards. The
// password p:q gives *:*:*:*:p\:q.
QByteArray PasswordFileLine(const std::string& password)
{
    return "*:*:*:*:" + PasswordFileField(password) + '\n';
}

QByteArray RunServerTool(const QString& name, const rowgate::ServerLogin& login, const QStringList& arguments)
{
    const QString program = ServerToolPath(name);
    if (program.isEmpty())
        Fail(QStringLiteral("找不到数据库服务器的程序“%1”，请安装 postgresql-client").arg(name));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The wait for the tool below has no limit, so this one keeps a silent server from holding up
    // the connection.
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    std::optional<AnonymousFile> passwordFile;
    if (!login.integratedSecurity && !login.password.empty()) {
        passwordFile.emplace(PasswordFileLine(login.password));
        // Opening this path on Linux starts reading at the beginning, although the write has left
        // the parent's descriptor at the end.
        environment.insert(QStringLiteral("PGPASSFILE"),
                           QStringLiteral("/proc/self/fd/") + QString::number(passwordFile->Descriptor()));
    }
    const int inherited = passwordFile ? passwordFile->Descriptor() : -1;
    // Taken before the child exists, which compares it with its own parent.
    const pid_t starter = getpid();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([inherited, starter] {
        // The tool ends when the program that started it dies.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the starter died before prctl took effect, no signal would come; the changed parent
        // id reveals it.
        if (getppid() != starter)
            _exit(1);
        // Close-on-exec is lifted in the child alone, so the tool keeps the password file while
        // the parent's descriptor stays closed to other programs it starts.
        if (inherited >= 0)
            fcntl(inherited, F_SETFD, 0);
    });
    process.start(program, ServerToolLogin(login) + arguments);
    if (!process.waitForStarted())
        Fail(QStringLiteral("无法启动程序“%1”").arg(program));
    // A tool that reads its input meets the end at once and does not wait for more.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
        Fail(errors.isEmpty() ? QStringLiteral("程序“%1”运行失败").arg(name) : errors);
    }
    return output;
}

}  // namespace dbadmin
