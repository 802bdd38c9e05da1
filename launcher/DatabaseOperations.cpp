/*
 * Carries out database operations on a server connection and turns a thrown std::exception into a
 * message box plus the answer false. The database name is checked before the server sees it:
 * CreateDatabase asks CheckDbName itself so that it can show a hint, while the other operations
 * that take a name go through RequireDbName, which throws into the operation's own handler. Script
 * files are decoded, brought to CR LF line ends and sent to the server as one text.
 */
#include "launcher/DatabaseOperations.h"

#include "platform/afx/CFile.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/dbadmin/AccountSetFolder.h"
#include "platform/dbadmin/DbAdminError.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The hint in CreateDatabase lists these same characters, so the two must change together.
const CString kForbiddenCharacters = " \"'\\-*?/()|%][";

const CString kCaptionFailure = "失败";
const CString kCaptionHint = "提示";
const CString kCaptionSystem = "系统消息";
const CString kInfo = "信息：";

void Inform(const CString& text, const CString& caption)
{
    MessageBox(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

CString Description(const std::exception& error)
{
    return CString(std::string(error.what()));
}

// Any name that reaches the server passes here first.
void RequireDbName(const CString& name)
{
    if (name.IsEmpty())
        throw dbadmin::DbAdminError("数据库名不能为空");
    if (!CheckDbName(name))
        throw dbadmin::DbAdminError(("数据库名“" + name + "”含有不允许的字符").toStdString());
}

// Script files are UTF-8 when they read as UTF-8, otherwise the system code page.
CString DecodeScript(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // The error flag is meaningful only after the whole text is decoded. The bytes D6 D0, for
    // example, are no UTF-8 sequence, as D0 cannot follow D6, so such a file takes the GBK branch;
    // plain ASCII passes as UTF-8.
    if (!utf8.hasError())
        return CString(text);
    return FromGbk(CStringA(bytes));
}

// One blank, then every line of the file followed by CR LF.
CString ReadScriptFile(const CString& path)
{
    QFile file(QString::fromStdString(ToNativePath(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw dbadmin::DbAdminError(("无法打开文件“" + path + "”：" + CString(file.errorString())).toStdString());
    QStringList lines = DecodeScript(file.readAll()).toQString().split(QLatin1Char('\n'));
    // A file that ends in LF leaves an empty last piece, which is no line of its own; blank lines
    // inside the file stay. Even an empty file splits into one piece, so last() is valid, and the
    // result is then the single blank.
    if (lines.last().isEmpty())
        lines.removeLast();
    CString command = " ";
    for (QString& line : lines) {
        // Both kinds of line end come out alike: the pieces "a\r" and "b" give " a\r\nb\r\n".
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        command += CString(line) + "\r\n";
    }
    return command;
}

}  // namespace

bool ConnectServer(dbadmin::ServerConnection& server, const CString& serverName, const CString& login,
                   const CString& password, bool windowsAuthentication)
{
    try {
        server.SetLoginSecure(windowsAuthentication);
        if (windowsAuthentication)
            server.Connect(serverName, CString(), CString());
        else
            server.Connect(serverName, login, password);
        return true;
    } catch (const std::exception& error) {
        Inform("数据库连接失败！！！" + Description(error), kCaptionFailure);
        return false;
    }
}

bool DropDatabase(dbadmin::ServerConnection& server, const CString& name)
{
    try {
        RequireDbName(name);
        server.DropDatabase(name);
        return true;
    } catch (const std::exception& error) {
        Inform("消息：" + Description(error), kCaptionFailure);
        return false;
    }
}

bool CheckDbName(const CString& name)
{
    // FindOneOf gives the first position of a listed character, or a negative value for none:
    // "a-b" gives 1 and is refused.
    return name.FindOneOf(kForbiddenCharacters) < 0 && dbadmin::IsFileSafeName(name.toQString());
}

bool CreateDatabase(dbadmin::ServerConnection& server, const CString& name)
{
    if (name.IsEmpty()) {
        Inform("数据库名不能为空，请输入数据库名称。", kCaptionHint);
        return false;
    }
    if (!CheckDbName(name)) {
        Inform(CString("数据库名不能包含“'、") + CString("\"") +
                   "、[、]、(、)、*、?、\\、/、|、%、-”，且不能有空格，请输入正确的数据库名称。",
               kCaptionHint);
        return false;
    }
    try {
        server.CreateDatabase(name);
        return true;
    } catch (const std::exception& error) {
        Inform("创建失败，请检查该数据库是否已经存在、角色权限是否足够或SQL SERVER服务是否被打开\r" + kInfo +
                   Description(error),
               kCaptionFailure);
        return false;
    }
}

bool BackupDatabase(dbadmin::ServerConnection& server, const CString& name, const CString& file)
{
    try {
        RequireDbName(name);
        server.BackupDatabase(name, file);
    } catch (const std::exception& error) {
        Inform("备份失败，请检查源数据库是否存在、角色权限是否足够或SQL SERVER服务是否被打开\r" + kInfo +
                   Description(error),
               kCaptionSystem);
        return false;
    }
    Inform("数据库备份完成", kCaptionSystem);
    return true;
}

bool RestoreDatabase(dbadmin::ServerConnection& server, const CString& file, const CString& name,
                     const CString& dataFolder, int backupSet, bool replace)
{
    try {
        RequireDbName(name);
        // These refusals are thrown so that they reach the operator through the handler below,
        // like an error of the server.
        if (!dataFolder.IsEmpty())
            throw dbadmin::DbAdminError("数据库只能还原到服务器的数据文件夹");
        if (backupSet != 1)
            throw dbadmin::DbAdminError("备份文件中只有第1个备份集");
        server.CheckAccountSetFile(file);
        // The server is asked for the name only when replace is unset, and the question appears
        // only when the database exists. Cancel answers false without a further message, and
        // nothing has been restored by then.
        if (!replace && server.HasDatabase(name) &&
            MessageBox(nullptr, "数据恢复操作将会覆盖以前的所有数据并且覆盖后无法恢复，您确定要进行恢复操作吗？",
                       kCaptionHint, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        server.RestoreDatabase(file, name);
    } catch (const std::exception& error) {
        Inform("还原失败，请检查该数据库是否已经存在、角色权限是否足够或SQL SERVER服务是否被打开\r" + kInfo +
                   Description(error),
               kCaptionFailure);
        return false;
    }
    Inform("还原成功", kCaptionSystem);
    return true;
}

bool RunScriptFile(dbadmin::ServerConnection& server, const CString& name, const CString& scriptFile)
{
    try {
        RequireDbName(name);
        // The file is read completely before the server runs anything, so a file that cannot be
        // opened leaves the database untouched.
        server.ExecuteImmediate(name, ReadScriptFile(scriptFile));
        return true;
    } catch (const std::exception& error) {
        Inform(kInfo + Description(error), kCaptionFailure);
        return false;
    }
}
