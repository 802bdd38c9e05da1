#pragma once
// The account set "estate", fresh from the installation's scripts, as the
// default connection, with the session logged out.

#include "estatecore/core/CPopedomMng.h"
#include "testsupport/AccountSetFixture.h"

// The account set's connection text, on the engine of the test run.
inline const CString kConnectionText(ConnectionText("estate"));

class AccountSetFixture : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        CPopedomMng::m_popedomMng = CPopedomMng();
    }

    void TearDown() override
    {
        CPopedomMng::m_popedomMng = CPopedomMng();
        NewAccountSet::TearDown();
    }

    static void Run(const CString& sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql; }
    static CString Value(const CString& sql) { return CAdoUtil::ExecuteString(sql); }

    // Logs the seeded operator "admin" (id "12") in with the given role.
    static void LogInAdmin(const CString& role)
    {
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "系统管理员", role, nullptr);
    }
};
