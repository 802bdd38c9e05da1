#include "platform/dbadmin/ServerTools.h"

#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/PasswordFile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>

namespace dbadmin {

namespace {

[[noreturn]] void Fail(const QString& description)
{
    throw DbAdminError(description.toStdString());
}

QString Text(const std::string& value)
{
    return QString::fromStdString(value);
}

}  // namespace

QString ServerToolPath(const QString& name)
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList numbers = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setNumericMode(true);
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
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    // Made readable and writable by its owner only; removed when the run ends.
    QTemporaryFile passwordFile;
    if (!login.integratedSecurity && !login.password.empty()) {
        if (!passwordFile.open() || passwordFile.write(PasswordFileLine(login.password)) < 0 || !passwordFile.flush())
            Fail(QStringLiteral("无法写入临时文件“%1”").arg(passwordFile.fileName()));
        environment.insert(QStringLiteral("PGPASSFILE"), passwordFile.fileName());
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, ServerToolLogin(login) + arguments);
    if (!process.waitForStarted())
        Fail(QStringLiteral("无法启动程序“%1”").arg(program));
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
        Fail(errors.isEmpty() ? QStringLiteral("程序“%1”运行失败").arg(name) : errors);
    }
    return output;
}

}  // namespace dbadmin
