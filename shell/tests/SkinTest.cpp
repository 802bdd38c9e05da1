// The installation's default skin: what an operator can and cannot use must
// look so, in every kind of control and in the dialogs that disable some.

#include "shell/tests/ShellFixture.h"

#include "estatecore/core/CEnterDlg.h"
#include "platform/afx/Module.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/WinStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace skin_test {

class SkinTest : public ShellInstallation {
protected:
    void SetUp() override
    {
        ShellInstallation::SetUp();
        using LoadSkinProc = int (*)(const char*);
        const auto loadSkin = reinterpret_cast<LoadSkinProc>(GetProcAddress(LoadLibrary("Skin.dll"), "LoadSkin"));
        ASSERT_NE(loadSkin, nullptr);
        ASSERT_TRUE(loadSkin(ESTATE_HOME "/skins/LE4-DEFAULT.skn"));
    }

    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        ShellInstallation::TearDown();
    }
};

// The grey level (0 black, 255 white) of the darkest pixel left of the
// control's arrows or spin buttons (`arrowRoom` pixels wide): the ink of its text.
int Ink(QWidget* widget, int arrowRoom = 0)
{
    const QImage picture = widget->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width() - arrowRoom; ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    }
    return darkest;
}

// Enough for an eye to tell a greyed text from a live one.
constexpr int kGreyedLighter = 60;
constexpr int kArrowRoom = 24;

TEST_F(SkinTest, EveryKindOfControlLooksGreyedWhenDisabled)
{
    struct Case {
        const char* kind;
        std::function<QWidget*()> make;
        int arrowRoom = 0;
    };
    const Case cases[] = {
        {"push button", [] { return new QPushButton("确定"); }},
        {"edit", [] { return new QLineEdit("admin"); }},
        {"combo",
         [] {
             auto* combo = new QComboBox;
             combo->addItem("estate");
             return combo;
         },
         kArrowRoom},
        {"check box", [] { return new QCheckBox("停用"); }},
        {"radio button", [] { return new QRadioButton("全部"); }},
        {"label", [] { return new QLabel("账套名称"); }},
        {"text edit", [] { return new QTextEdit("备注"); }},
        {"date", [] { return new QDateTimeEdit(QDate(2008, 2, 5)); }, kArrowRoom},
        {"number",
         [] {
             auto* spin = new QSpinBox;
             spin->setValue(12);
             return spin;
         },
         kArrowRoom},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> control(c.make());
        control->resize(160, 28);
        control->show();
        const int live = Ink(control.get(), c.arrowRoom);
        control->setEnabled(false);
        EXPECT_GE(Ink(control.get(), c.arrowRoom), live + kGreyedLighter) << c.kind;
    }
}

// The widths of the dark runs in the rows of a spin button column (the right
// `room` pixels inside the frame): an arrow is a run that narrows row by row, a
// flat dash one width only.
std::set<int> ArrowWidths(QWidget* widget, int room)
{
    const QImage picture = widget->grab().toImage();
    std::set<int> widths;
    for (int y = 2; y < picture.height() - 2; ++y) {
        int dark = 0;
        for (int x = picture.width() - room; x < picture.width() - 2; ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
        if (dark > 0 && dark < room / 2)
            widths.insert(dark);
    }
    return widths;
}

// The time fields of the query dialogs and the number fields of the colour
// dialog show their up and down arrows under the skin.
TEST_F(SkinTest, SpinButtonsShowTheirArrows)
{
    const std::pair<const char*, std::function<QWidget*()>> cases[] = {
        {"time field", [] { return afxwin::CreateControlWidget("SysDateTimePick32", DTS_TIMEFORMAT, nullptr); }},
        {"number field", [] { return new QSpinBox; }},
    };
    for (const auto& [kind, make] : cases) {
        std::unique_ptr<QWidget> control(make());
        control->resize(120, 22);
        control->show();
        control->grab().save(QString(ESTATE_TEST_BIN "/screenshots/skin-%1.png").arg(kind).replace(' ', '-'));
        EXPECT_GE(ArrowWidths(control.get(), 18).size(), 2U) << kind;
    }
}

// Switching operator keeps the account set and offers no new one: both are
// greyed, the name, password and buttons stay live.
TEST_F(SkinTest, SwitchOperatorLoginGreysTheAccountSetAndTheNewButton)
{
    WriteTextFile(m_folder / "config" / "config.txt",
                  "XmlName = Shell\r\nDataBases = estate\r\nDatabaseConnection = DatabaseConnectionestate\r\n");
    CAppConfig::GetAppConfig().Open(".\\config\\config.txt");
    CEnterDlg login;
    login.SendMessageA(CEnterDlg::ChangeOperatorCommand, nullptr);
    std::map<int, int> ink;
    m_ui->AnswerModal([&ink](CDialog& dialog) {
        dialog.widget()->grab().save(ESTATE_TEST_BIN "/screenshots/switch-operator-login.png");
        for (int id : {1006, 3138, 3147, 1})
            ink[id] = Ink(dialog.GetDlgItem(id)->widget());
        ink[1013] = Ink(dialog.GetDlgItem(1013)->widget(), kArrowRoom);
        return IDCANCEL;
    });
    login.ShowDialog();

    ASSERT_EQ(ink.size(), 5U);
    EXPECT_GE(ink[1013], ink[1006] + kGreyedLighter) << "account sets";
    EXPECT_GE(ink[3138], ink[3147] + kGreyedLighter) << "new account set";
    EXPECT_LT(ink[1], ink[3138]) << "OK";
}

}  // namespace skin_test
