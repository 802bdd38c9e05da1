/*
 * Copies the head-office keys out of the shared configuration object and derives from them the
 * owner name and the table references that statements use.
 */
#include "uploader/UploadSettings.h"

#include "platform/confstore/AppConfig.h"
#include "platform/rowgate/RowGate.h"

UploadSettings UploadSettings::Read(const CString& path)
{
    CAppConfig& config = CAppConfig::GetAppConfig();
    config.Open(path);
    UploadSettings settings;
    settings.provider = config.GetValue("provider");
    settings.server = config.GetValue("SERVER");
    settings.user = config.GetValue("UID");
    settings.password = config.GetValue("PWD");
    settings.database = config.GetValue("database");
    settings.connection = config.GetValue("databaseconn");
    // Lowered before the comparison, so that SA also gives the owner dbo.
    settings.user.MakeLower();
    settings.owner = settings.user == "sa" ? CString("dbo") : settings.user;
    return settings;
}

CString UploadSettings::RemoteTable(const CString& table) const
{
    CString reference;
    // The first three values stand inside SQL string literals and are escaped for that; the others
    // are bracketed names. Database hq, owner dbo and table T end the reference with
    // .[hq].[dbo].[T].
    reference.Format("OPENDATASOURCE('%s', 'Data Source=%s;UID=%s').[%s].[%s].[%s]", DoubleQuotes(provider),
                     DoubleQuotes(server), DoubleQuotes(user), database, owner, table);
    return reference;
}

bool UploadSettings::ReachedThrough(const CString& accountSetConnection) const
{
    return CAdoUtil::IsEmbeddedConnection(accountSetConnection) && CAdoUtil::IsEmbeddedConnection(connection);
}
