/*
 * Drives the export wizard from inside and checks its lists, the global choice lists, its messages
 * and the files it writes. RunWizard hands a test's driver to the seam, which runs it while
 * DoModal has the sheet open, so clicks and button presses meet live pages. The pages come in the
 * order tables, enumerations, relations, export, and three presses of Next lead from the first to
 * the last. The drivers read g_ExportTableLst, g_ExportEnumTypeLst and g_ExportRelationLst after
 * pressing Next.
 */
#include "exportdesk/CExportProSheet.h"
#include "exportdesk/tests/ExportModel.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace export_wizard_test {

// Binary mode keeps CR LF and GBK bytes as they stand on disk. A file that cannot be opened gives
// an empty string, so a check for expected content fails.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The states of the check-box columns of a list, row by row: "10 01 ...".
std::string Checks(CListReport& list, std::initializer_list<int> columns)
{
    // Relies on the boxes showing as the item texts "1" and "0": structure without rows gives "10"
    // for columns {2, 3}.
    std::string states;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        states += row ? " " : "";
        for (int column : columns)
            states += list.GetItemText(row, column).toStdString();
    }
    return states;
}

std::vector<std::string> Texts(CListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column).toStdString());
    return texts;
}

// Runner and input helpers for the tests. googletest builds a new fixture for each test, so the
// seam's recorded boxes and dialogs belong to one test but add up over its RunWizard calls.
class ExportWizardTest : public ExportModel {
protected:
    // What the host does: the sheet with its caption, in wizard mode, run modally.
    INT_PTR RunWizard(const std::function<void(CExportProSheet&)>& driver)
    {
        CExportProSheet sheet("导出数据库");
        sheet.SetWizardMode();
        bool driven = false;
        // Must be set before DoModal, as it runs while the sheet is up. IDCANCEL is the result
        // when the driver has not finished the wizard; after a successful Finish the tests expect
        // ID_WIZFINISH from DoModal instead.
        seam.AnswerModal([&](CDialog&) {
            driven = true;
            driver(sheet);
            return IDCANCEL;
        });
        const INT_PTR result = sheet.DoModal();
        // If the driver were not run, the expectations inside it would be skipped and the test
        // could pass without checking them.
        EXPECT_TRUE(driven);
        return result;
    }

    // Chooses tables on the first page by row: FLAT and MEMO with rows, BAY without.
    static void ChooseTables(CExportProSheet& sheet, bool memo = true)
    {
        CListReport& tables = sheet.m_TablePage.m_ListCtrl;
        // Column 3 stands for the rows and ticks the structure in column 2 with it, so one click
        // takes FLAT from "00" to "11"; column 2 alone gives BAY "10".
        tables.ClickItem(0, 3);
        if (memo)
            tables.ClickItem(1, 3);
        tables.ClickItem(2, 2);
    }

    static void Type(CExportProPage& page, const CString& path)
    {
        static_cast<CEdit*>(page.GetDlgItem(12011))->TypeText(path);
        // Tells the page that the edit lost the focus, as moving on to a button would. WM_COMMAND
        // carries the control ID in the low word, the notification in the high word and the
        // control's window in LPARAM.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(12011, EN_KILLFOCUS),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(12011)->m_hWnd));
    }

    std::vector<CString> Shown() const
    {
        std::vector<CString> texts;
        for (const auto& box : seam.messageBoxes)
            texts.push_back(box.text);
        return texts;
    }

    UiSeam seam;
};

// Default tables stay chosen with their rows; rows need the structure.
TEST_F(ExportWizardTest, TablePageKeepsRowsWithTheirStructure)
{
    RunWizard([&](CExportProSheet& sheet) {
        CListReport& list = sheet.m_TablePage.m_ListCtrl;
        ExpectTidyLayout(sheet.m_TablePage, "CExportTableProPage", true);
        EXPECT_EQ(Texts(list, 0),
                  (std::vector<std::string>{"FLAT", "MEMO", "BAY", "ENTITYMNG", "OPERATIONMAIN", "ENTITYPROPERTY",
                                            "ENTITYRELATION", "OBJECTRELATION", "ENUMERATEMAIN", "ENUMERATEVALUE"}));
        EXPECT_EQ(Checks(list, {2, 3}), "00 00 00 11 11 11 11 11 11 11");
        // The steps build on each other. FLAT goes from "00" to "11" by its rows, to "00" by
        // dropping the structure, to "10" by the structure alone; a click on the name changes
        // nothing; then the rows toggle to "11" and back to "10". MEMO ends at "00", since
        // dropping the structure takes its rows along.
        const struct {
            int row;
            int column;
            const char* after;  // structure and rows of the row afterwards
        } clicks[] = {
            {3, 2, "11"}, {3, 3, "11"}, {0, 3, "11"}, {0, 2, "00"}, {0, 2, "10"},
            {0, 0, "10"}, {0, 3, "11"}, {0, 3, "10"}, {1, 3, "11"}, {1, 2, "00"},
        };
        for (const auto& click : clicks) {
            list.ClickItem(click.row, click.column);
            EXPECT_EQ(list.GetItemText(click.row, 2) + list.GetItemText(click.row, 3), CString(click.after))
                << click.row << "," << click.column;
        }
        EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT));
        std::vector<std::string> chosen;
        for (const tagTableInfo* table : g_ExportTableLst)
            chosen.push_back(table->TABLENAME.toStdString() + ":" + std::to_string(table->bExportData));
        // FLAT ended at "10", hence the 0 for its rows; MEMO and BAY have no structure ticked and
        // are missing altogether.
        EXPECT_EQ(chosen, (std::vector<std::string>{"FLAT:0", "ENTITYMNG:1", "OPERATIONMAIN:1", "ENTITYPROPERTY:1",
                                                    "ENTITYRELATION:1", "OBJECTRELATION:1", "ENUMERATEMAIN:1",
                                                    "ENUMERATEVALUE:1"}));
    });
}

// The lists the chosen tables use are ticked and stay ticked; the others toggle, and
// coming back to the page starts again from the presets.
TEST_F(ExportWizardTest, EnumerationPageKeepsTheListsInUse)
{
    RunWizard([&](CExportProSheet& sheet) {
        ChooseTables(sheet);
        sheet.PressButton(PSBTN_NEXT);
        CListReport& list = sheet.m_EnumTypePage.m_ListCtrl;
        ExpectTidyLayout(sheet.m_EnumTypePage, "CExportEnumTypeProPage", true);
        EXPECT_EQ(Texts(list, 0), (std::vector<std::string>{"房屋户型", "空枚举"}));
        EXPECT_EQ(Checks(list, {1}), "1 0");
        list.ClickItem(0, 1);
        list.ClickItem(1, 1);
        EXPECT_EQ(Checks(list, {1}), "1 1");
        // A click on the name column must not toggle: if it did, the two clicks would cancel out
        // and leave "1 1" instead of "1 0".
        list.ClickItem(1, 0);
        list.ClickItem(1, 1);
        EXPECT_EQ(Checks(list, {1}), "1 0");
        list.ClickItem(1, 1);
        EXPECT_EQ(Checks(list, {1}), "1 1");
        sheet.PressButton(PSBTN_NEXT);
        // Stops before index 1 is read from a shorter list. A failed ASSERT leaves just the
        // driver, and RunWizard still returns normally.
        ASSERT_EQ(g_ExportEnumTypeLst.size(), 2u);
        EXPECT_EQ(g_ExportEnumTypeLst[1]->NAME, CString("空枚举"));
        sheet.PressButton(PSBTN_BACK);
        EXPECT_EQ(Checks(list, {1}), "1 0");
    });
}

// Relations between chosen tables only; object links only when both tables export
// their rows; links need the relation; a new table choice lists its relations anew.
TEST_F(ExportWizardTest, RelationPageFollowsTheTableChoice)
{
    RunWizard([&](CExportProSheet& sheet) {
        ChooseTables(sheet);
        sheet.PressButton(PSBTN_NEXT);
        sheet.PressButton(PSBTN_NEXT);
        CListReport& list = sheet.m_RelationPage.m_ListCtrl;
        ExpectTidyLayout(sheet.m_RelationPage, "CExportRelationProPage", true);
        EXPECT_EQ(Texts(list, 0), (std::vector<std::string>{"房屋备注", "房屋车位"}));
        // Worked in order from "00". Clicking the links of the first row ticks the relation as
        // well; dropping the relation drops both. The second row refuses its links before and
        // after the relation is ticked, "00" and then "10", because BAY is exported without rows.
        const struct {
            int row;
            int column;
            const char* after;  // entity relation and object links of the row afterwards
        } clicks[] = {
            {0, 4, "11"}, {0, 3, "00"}, {0, 3, "10"}, {0, 4, "11"}, {1, 4, "00"}, {1, 3, "10"}, {1, 4, "10"},
        };
        for (const auto& click : clicks) {
            list.ClickItem(click.row, click.column);
            EXPECT_EQ(list.GetItemText(click.row, 3) + list.GetItemText(click.row, 4), CString(click.after))
                << click.row << "," << click.column;
        }
        sheet.PressButton(PSBTN_NEXT);
        ASSERT_EQ(g_ExportRelationLst.size(), 2u);
        EXPECT_EQ(g_ExportRelationLst[0]->bExportObjectRelation, 1);
        EXPECT_EQ(g_ExportRelationLst[1]->bExportObjectRelation, 0);

        for (int page = 0; page < 3; ++page)
            sheet.PressButton(PSBTN_BACK);
        // Dropping MEMO's structure takes away the relation to it. The remaining relation was left
        // at "10", so "00" below shows that the page built its list again instead of keeping old
        // ticks.
        sheet.m_TablePage.m_ListCtrl.ClickItem(1, 2);
        sheet.PressButton(PSBTN_NEXT);
        sheet.PressButton(PSBTN_NEXT);
        EXPECT_EQ(Texts(list, 0), std::vector<std::string>{"房屋车位"});
        EXPECT_EQ(Checks(list, {3, 4}), "00");
    });
}

// The target path: typed without extension it gets ".sql"; ".xml" gives the XML file, so
// does ".sql" at the very start; an emptied edit is refused; an unwritable file is a
// failure and the wizard stays.
TEST_F(ExportWizardTest, FinishExportsToTheTypedPath)
{
    // IDCANCEL in the last two cases comes from RunWizard's handler, because the refused Finish
    // left the sheet open.
    const struct {
        const char* typed;
        const char* written;  // "" when nothing is written
        const char* starts;   // how the file starts
        const char* message;
        INT_PTR result;
    } cases[] = {
        {"choice", "choice.sql", "if exists", "导出成功。", ID_WIZFINISH},
        {"choice.xml", "choice.xml", "<?xml", "导出成功。", ID_WIZFINISH},
        {".sqlfile", ".sqlfile", "<?xml", "导出成功。", ID_WIZFINISH},
        {"  ", "", "", "请指定你要导出的位置。", IDCANCEL},
        {"missing/choice.sql", "", "", "导出失败：无法写入文件“missing/choice.sql”。", IDCANCEL},
    };
    for (const auto& step : cases) {
        // The seam still holds the boxes of earlier cases, and Shown is compared with exactly one
        // message.
        seam.messageBoxes.clear();
        const INT_PTR result = RunWizard([&](CExportProSheet& sheet) {
            ChooseTables(sheet);
            for (int page = 0; page < 3; ++page)
                sheet.PressButton(PSBTN_NEXT);
            Type(sheet.m_ExportPage, step.typed);
            sheet.PressButton(PSBTN_FINISH);
        });
        EXPECT_EQ(result, step.result) << step.typed;
        EXPECT_EQ(Shown(), std::vector<CString>{step.message}) << step.typed;
        if (*step.written) {
            // Searching backwards from 0 can match at position 0 only, which makes this a test for
            // the beginning. A file that was not written reads as empty and fails here.
            EXPECT_EQ(FileBytes(step.written).rfind(step.starts, 0), 0u) << step.typed;
        }
        EXPECT_FALSE(std::filesystem::exists("missing")) << step.typed;
    }
}

// Finish at once exports into the documents folder (the home folder when it has none).
TEST_F(ExportWizardTest, DefaultTargetIsInTheDocumentsFolder)
{
    // Copied into a string before setenv, which may invalidate the pointer from getenv; an unset
    // HOME becomes an empty string.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", m_folder.c_str(), 1);
    RunWizard([&](CExportProSheet& sheet) {
        for (int page = 0; page < 3; ++page)
            sheet.PressButton(PSBTN_NEXT);
        CString shown;
        sheet.m_ExportPage.GetDlgItemText(12011, shown);
        EXPECT_EQ(shown, CString(m_folder.string() + "/Quorel.sql"));
        ExpectTidyLayout(sheet.m_ExportPage, "CExportProPage", true);
        sheet.PressButton(PSBTN_FINISH);
    });
    // Put back because the environment belongs to the whole test process, and later tests would
    // otherwise inherit this folder.
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(Shown(), std::vector<CString>{"导出成功。"});
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Quorel.sql"));
}

// The export page sums up the choice, and saves it as the settings file, one ".xml" added.
TEST_F(ExportWizardTest, SummaryAndSettingsFile)
{
    RunWizard([&](CExportProSheet& sheet) {
        // Without MEMO the chosen tables start FLAT, BAY, and the relation to BAY moves up to row
        // 0.
        ChooseTables(sheet, false);
        sheet.PressButton(PSBTN_NEXT);
        sheet.PressButton(PSBTN_NEXT);
        sheet.m_RelationPage.m_ListCtrl.ClickItem(0, 3);
        sheet.PressButton(PSBTN_NEXT);
        CExportProPage& page = sheet.m_ExportPage;
        EXPECT_EQ(Texts(page.m_TableListCtrl, 0)[1], "BAY");
        EXPECT_EQ(Texts(page.m_TableListCtrl, 3)[1], "不导出");
        EXPECT_EQ(Texts(page.m_RelationListCtrl, 4), std::vector<std::string>{"不导出"});
        EXPECT_EQ(Texts(page.m_EnumTypeListCtrl, 0), std::vector<std::string>{"房屋户型"});

        // Both answers must end in the same file name. The file is removed first, since otherwise
        // the second pass could succeed on the output of the first.
        for (const char* answer : {"choice", "choice.xml"}) {
            std::filesystem::remove("choice.xml");
            seam.AnswerFileDialog(answer);
            static_cast<CButton*>(page.GetDlgItem(12010))->Click();
            EXPECT_EQ(FileBytes("choice.xml"),
                      ToGbk("<?xml version='1.0' encoding='GB2312' ?>\r\n<DataInfo>\r\n\t<Entities>\r\n"
                            "\t\t<Entity NAME='FLAT' EXPORTDATA='TRUE'/>\r\n"
                            "\t\t<Entity NAME='BAY' EXPORTDATA='FALSE'/>\r\n"
                            "\t\t<Entity NAME='ENTITYMNG' EXPORTDATA='TRUE'/>\r\n"
                            "\t\t<Entity NAME='OPERATIONMAIN' EXPORTDATA='TRUE'/>\r\n"
                            "\t\t<Entity NAME='ENTITYPROPERTY' EXPORTDATA='TRUE'/>\r\n"
                            "\t\t<Entity NAME='ENTITYRELATION' EXPORTDATA='TRUE'/>\r\n"
                            "\t\t<Entity NAME='OBJECTRELATION' EXPORTDATA='TRUE'/>\r\n"
                            "\t\t<Entity NAME='ENUMERATEMAIN' EXPORTDATA='TRUE'/>\r\n"
                            "\t\t<Entity NAME='ENUMERATEVALUE' EXPORTDATA='TRUE'/>\r\n"
                            "\t</Entities>\r\n\t<Relations>\r\n"
                            "\t\t<Relation NAME='房屋车位' EXPORTDATA='FALSE'/>\r\n"
                            "\t</Relations>\r\n\t<Enumerates>\r\n"
                            "\t\t<Enumerate NAME='房屋户型'/>\r\n"
                            "\t</Enumerates>\r\n</DataInfo>\r\n")
                          .toStdString())
                << answer;
        }
        ASSERT_EQ(seam.fileDialogs.size(), 2u);
        EXPECT_FALSE(seam.fileDialogs[0].open);
        EXPECT_EQ(Shown(), (std::vector<CString>{"保存成功。", "保存成功。"}));
    });
}

}  // namespace export_wizard_test
