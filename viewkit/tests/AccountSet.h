#pragma once
// A temporary installation folder holding an account set with the schema's
// tables and none of its seed rows, opened as the default connection.

#include "testsupport/AccountSetFixture.h"

class AccountSet : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        ASSERT_EQ(CreateDatabase("estate", {"CreateDB.txt"}), "");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate"))));
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }

    static void Run(const char* sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql; }
};
