#pragma once
// Account sets created by the installation's scripts (data/<name>.db) in a
// temporary installation folder, opened through their connection texts.

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"
#include "testsupport/TemporaryInstallation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ConnectionText(const std::string& accountSet)
{
    return "Provider=SQLOLEDB.1;Initial Catalog=" + accountSet + ";Data Source=(local)";
}

// The text of a script of the installation's config folder.
inline std::string ReadScript(const std::string& name)
{
    std::ifstream in(std::string(ESTATE_HOME) + "/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates data/<name>.db and runs the scripts on it: "" or what failed.
inline std::string CreateDatabase(const std::string& name, const std::vector<std::string>& scripts)
{
    rowgate::CreateDatabaseFile("data/" + name + ".db");
    CAdoConnection connection;
    if (!CAdoUtil::Connect(connection, ConnectionText(name)))
        return "cannot open " + name;
    for (const std::string& script : scripts) {
        CString error;
        if (!RunScript(CString(ReadScript(script)), &connection, &error))
            return script + ": " + error.toStdString();
    }
    return "";
}

inline std::string CreateAccountSet(const std::string& name)
{
    return CreateDatabase(name, {"CreateDB.txt", "insertdata.txt"});
}

// Every row of a query, its columns joined by "|"; a failed query gives one
// row naming the error.
inline std::vector<std::string> Rows(const std::string& sql, CAdoConnection* connection = nullptr)
{
    CAdoRecordSet records;
    std::vector<std::string> rows;
    if (!CAdoUtil::ExecuteQuery(CString(sql), records, connection))
        return {"failed: " + records.GetLastError().toStdString()};
    for (; !records.IsEOF(); records.MoveNext()) {
        std::string row;
        for (long column = 0; column < records.GetFieldCount(); ++column)
            row += (column ? "|" : "") + records.GetCollectStr(column).toStdString();
        rows.push_back(row);
    }
    return rows;
}

inline std::string Value(const std::string& sql, CAdoConnection* connection = nullptr)
{
    return CAdoUtil::ExecuteString(CString(sql), connection).toStdString();
}

// The account set "estate", fresh from the scripts, as the default connection.
class NewAccountSet : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        ASSERT_EQ(CreateAccountSet("estate"), "");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate"))));
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }

    static void Run(const std::string& sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(sql))) << sql; }
};
