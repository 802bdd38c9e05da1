#pragma once
// A fresh account set in an installation whose config.txt names it, with the
// library's resources: what the library reads at run time, and no window.

#include "AccountSetFixture.h"

#include "platform/confstore/AppConfig.h"

#include <fstream>

class InstallationFixture : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        std::filesystem::copy(std::string(ESTATE_HOME) + "/resources", m_folder / "resources",
                              std::filesystem::copy_options::recursive);
        std::ofstream("config.txt") << "DataBases = estate,\n"
                                       "DatabaseConnection = DatabaseConnectionestate\n"
                                       "DatabaseConnectionestate = "
                                    << kConnectionText << "\n";
        ASSERT_TRUE(CAppConfig::GetAppConfig().Open("config.txt"));
    }
};
