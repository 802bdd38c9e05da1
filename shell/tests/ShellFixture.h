#pragma once
// A temporary installation for the shell: the built programs and libraries
// are found in the build's installation folder, config/ holds the files a
// test writes, and named mutexes live in a folder of the test's own.

#include "platform/afx/InstallFolder.h"
#include "platform/afx/RecordingSystemSeam.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"
#include "platform/confstore/AppConfig.h"
#include "testsupport/TemporaryInstallation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The pictures the business library opens from resources/ when it loads.
inline void CopyResources(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder / "resources");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ESTATE_HOME) / "resources")) {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), folder / "resources" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
}

class ShellInstallation : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        AfxEnsureApplication();
        std::filesystem::create_directories(m_folder / "run");
        setenv("XDG_RUNTIME_DIR", (m_folder / "run").c_str(), 1);
        SetInstallationFolder(ESTATE_HOME);
        CopyResources(m_folder);
        WriteTextFile(m_folder / "config" / "config.txt", "XmlName = Shell\r\nSkin = \r\n");
        CAppConfig::GetAppConfig().Open(".\\config\\config.txt");
        m_ui = std::make_unique<UiSeam>();
        m_system = std::make_unique<CRecordingSystemSeam>();
    }

    void TearDown() override
    {
        m_system.reset();
        m_ui.reset();
        SetInstallationFolder("");
        TemporaryInstallation::TearDown();
    }

    void WriteShellXml(const std::string& children)
    {
        WriteTextFile(m_folder / "config" / "Shell.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n" + children + "</Root>\n");
    }

    std::unique_ptr<UiSeam> m_ui;
    std::unique_ptr<CRecordingSystemSeam> m_system;
};
