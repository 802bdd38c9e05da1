#pragma once
// A temporary installation with the launcher's files (the schema scripts, the
// first operator's setting, the wizard's picture), under the UI seam and a
// recording system seam, with helpers that drive the wizard as an operator does.

#include "launcher/LaunchToken.h"
#include "launcher/frmConnection.h"
#include "platform/afx/RecordingSystemSeam.h"
#include "platform/afx/win/UiSeam.h"
#include "testsupport/AccountSetFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

class LauncherInstallation : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        namespace fs = std::filesystem;
        const fs::path home = ESTATE_HOME;
        fs::create_directories("config");
        fs::create_directories("resources");
        for (const char* file :
             {"config/CreateDB.txt", "config/insertdata.txt", "config/firstoperator.txt", "resources/login.jpg"})
            fs::copy_file(home / file, file);
    }

    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string Gbk(const CString& text) { return ToGbk(text).toStdString(); }

    static std::string HandOffLine() { return std::string(kHandOffPrefix) + kLaunchToken + "\r\n"; }

    bool ShellStarted() const
    {
        for (const SystemCall& call : system.Calls()) {
            if (call.kind == SystemCall::Kind::StartProgram && call.target.Right(11) == "VtFrameWork")
                return true;
        }
        return false;
    }

    // The texts of the message boxes shown so far, each as "caption: text".
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const UiSeam::MessageBoxShown& shown : seam.messageBoxes)
            texts.push_back((shown.caption + ": " + shown.text).toStdString());
        return texts;
    }

    static void Click(CDialog& dialog, int id) { static_cast<CButton*>(dialog.GetDlgItem(id))->Click(); }
    static void Type(CDialog& dialog, int id, const CString& text)
    {
        static_cast<CEdit*>(dialog.GetDlgItem(id))->TypeText(text);
    }
    static CString Text(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }

    // Saves a screenshot of the window for the eye and checks that its visible
    // controls lie inside it, show their texts whole and do not overlap.
    static void ExpectTidyLayout(CDialog& dialog, const std::string& name)
    {
        QWidget* window = dialog.widget();
        QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
        EXPECT_TRUE(window->grab().save(QString::fromStdString(ESTATE_TEST_BIN "/screenshots/" + name + ".png")));
        std::vector<QWidget*> shown;
        for (CWnd* child = dialog.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            if (child->IsWindowVisible())
                shown.push_back(child->widget());
        }
        for (QWidget* control : shown) {
            EXPECT_TRUE(window->rect().contains(control->geometry())) << name;
            const auto* label = qobject_cast<QLabel*>(control);
            if ((label && label->pixmap().isNull()) || qobject_cast<QAbstractButton*>(control)) {
                EXPECT_GE(control->width(), control->sizeHint().width()) << name;
            }
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
                EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
            }
            for (QWidget* other : shown) {
                if (other != control) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry())) << name;
                }
            }
        }
    }

    UiSeam seam;
    CRecordingSystemSeam system;
};
