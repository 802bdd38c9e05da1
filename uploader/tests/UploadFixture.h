#pragma once
// An account set "estate" as the default connection, a head office "hq" made
// from the head-office script, both on the engine of the test run, the
// configuration files the service reads, and the engine on a work connection
// of its own.

#include "basekit/CFileHelper.h"
#include "platform/afx/InstallFolder.h"
#include "platform/rowgate/RowGate.h"
#include "testsupport/AccountSetFixture.h"
#include "uploader/CUploadEngine.h"
#include "uploader/UploadSettings.h"

#include <filesystem>
#include <string>
#include <vector>

class UploadFixture : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        // The clean-up of the updater's folder stays inside the test's folder.
        SetInstallationFolder(CString((m_folder / "install").string()));
        std::filesystem::create_directories(m_folder / "config");
        WriteConfig("estate");
        WriteUploadSettings("SA");
        ASSERT_EQ(CreateDatabase("hq", {"headoffice.txt"}), "");
        ASSERT_TRUE(CAdoUtil::Connect(m_office, CString(ConnectionText("hq"))));
        ASSERT_TRUE(CAdoUtil::Connect(m_work, CString(ConnectionText("estate"))));
        Run("insert into config (id, pid, name, va) values ('mrid', '0', 'MRID', 'S1')");
        Run("update config set va = '1' where name = 'isup'");
        m_settings = UploadSettings::Read(".\\config\\upconfig.txt");
        m_engine = std::make_unique<CUploadEngine>(
            m_settings, m_settings.ReachedThrough(CString(ConnectionText("estate"))) ? nullptr : &m_office);
    }

    void TearDown() override
    {
        m_engine.reset();
        m_work.Close();
        m_office.Close();
        SetInstallationFolder("");
        NewAccountSet::TearDown();
    }

    // config.txt as the launcher writes it for one account set.
    static void WriteConfig(const std::string& accountSet)
    {
        CFileHelper::WriteString(".\\config\\config.txt",
                                 CString("DataBases = " + accountSet + "\r\n\r\nDatabaseConnection" + accountSet +
                                         " = " + ConnectionText(accountSet) +
                                         "\r\n\r\nDatabaseConnection = DatabaseConnection" + accountSet +
                                         "\r\nSkin = \r\nXmlName = VtFrameWork\r\nApplicationName = \r\n\r\n"),
                                 FALSE);
    }

    static void WriteUploadSettings(const std::string& user)
    {
        CFileHelper::WriteString(
            ".\\config\\upconfig.txt",
            CString("provider = SQLOLEDB\r\nSERVER = (local)\r\nUID = " + user +
                    "\r\nPWD = secret-pw\r\ndatabase = hq\r\ndatabaseconn = " + ConnectionText("hq") + "\r\n"),
            FALSE);
    }

    // The head office's rows of a table, columns joined by "|", ordered by id.
    std::vector<std::string> Office(const std::string& table)
    {
        return Rows("select * from " + table + " order by 1", &m_office);
    }

    void RunWork(const std::string& sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(sql), &m_work)) << sql; }
    void RunOffice(const std::string& sql)
    {
        ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(sql), &m_office)) << sql;
    }

    CAdoConnection m_office;
    CAdoConnection m_work;
    UploadSettings m_settings;
    // On the server both the account set and the head office are databases
    // there: the engine writes the head office on m_office.
    std::unique_ptr<CUploadEngine> m_engine;
};
