/*
 * Prints bills through the spreadsheet templates with the real office and compares the cells that
 * come out. SetUp copies the templates and installs a preview callback that reads every filled
 * workbook into m_saved instead of showing it, or refuses it when m_refusePreview is set.
 * SeedCharges and SeedBill belong together: the bill's items name the charges by id, and the
 * receipts draw periods and meter figures from those charges. The tests then go through PrintFY
 * directly or through the bill dialog.
 */
#include "estatecore/bills/BillMerge.h"
#include "estatecore/bills/CPrintCom.h"
#include "estatecore/bills/tests/BillFixture.h"

#include <freexl.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace receipt_sheets_test {

// One receipt as the office saved it: its template's kind and its cells.
struct SavedReceipt {
    std::string file;
    std::map<std::string, std::string> cells;
};

// The text of a cell ("f4") of the first sheet of a saved workbook.
std::string CellText(const void* book, const std::string& address)
{
    // Takes a single lower-case column letter and a row counted from 1, while freexl counts both
    // from 0: "f4" is column 5, row 3.
    const unsigned short column = static_cast<unsigned short>(address[0] - 'a');
    const unsigned int row = static_cast<unsigned int>(std::stoi(address.substr(1)) - 1);
    FreeXL_CellValue value;
    if (freexl_get_cell_value(book, row, column, &value) != FREEXL_OK)
        return "<unreadable>";
    if (value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT)
        return value.value.text_value;
    // A number gets a marker rather than its value, so a cell filled as a number instead of as
    // text fails the comparison.
    return value.type == FREEXL_CELL_NULL ? "" : "<not text>";
}

class ReceiptSheetsTest : public BillFixture {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // The templates are found through the relative path config, so a copy lets a case delete
        // one without touching the originals.
        std::filesystem::copy(std::string(ESTATE_HOME) + "/config", "config");
        // The update and the conditional insert together give the same name whether or not the
        // MRName row exists. The receipt titles begin with this name.
        Run("update config set va = '阳光花园' where name = 'MRName';"
            "insert into config (name, va) select 'MRName', '阳光花园' where not exists "
            "(select 1 from config where name = 'MRName');"
            "update waterchargeitem set unitprice = '2.5' where chargename = '自来水'");
        // The filled receipt is kept as a workbook and read back here.
        CPrintCom::SetPreview({"MS Excel 97", ".xls", [this](const CString& copy, CString& reason) {
                                   // A refusal hands back its own reason, which the tests expect
                                   // to reach the caller of PrintFY and the user of the dialog.
                                   if (m_refusePreview) {
                                       reason = "预览未能显示";
                                       return FALSE;
                                   }
                                   // Read within the callback, so that no later check depends on
                                   // the file still being there.
                                   m_saved.push_back(ReadBack(copy.toStdString()));
                                   return TRUE;
                               }});
    }

    void TearDown() override
    {
        // The preview is shared by all of CPrintCom and the callback holds this fixture's address,
        // so it must be replaced before the fixture is gone.
        CPrintCom::SetPreview({"calc_pdf_Export", ".pdf", nullptr});
        BillFixture::TearDown();
    }

    // Collects only the non-empty cells among the listed addresses; a new template field must be
    // added to the list before a test can see it. A blank sheet gives an empty map.
    static SavedReceipt ReadBack(const std::string& path)
    {
        SavedReceipt receipt;
        const void* book = nullptr;
        if (freexl_open(path.c_str(), &book) != FREEXL_OK)
            return receipt;
        freexl_select_active_worksheet(book, 0);
        for (const char* address :
             {"b2", "l3", "f4", "o4", "q4", "f5", "q5", "s5", "f6", "n6", "u6", "j7", "p7", "f8", "j8", "p8", "m9"}) {
            const std::string text = CellText(book, address);
            if (!text.empty())
                receipt.cells[address] = text;
        }
        freexl_close(book);
        return receipt;
    }

    // Bill B1 of 张三: two property-fee months, two water readings merged into
    // one line with the shared water charge, and one car-space month.
    static void SeedBill(const char* billId, const char* groupId)
    {
        // The item ids are built from the bill id, as in B1-1, so several bills can be seeded side
        // by side. The entityid lists refer to the rows of SeedCharges.
        CString sql;
        sql.Format("insert into feebill (id, pid, name, roomid, chargetime, groupid, opid) values "
                   "('%s', '0', '张三', 'A01-3-1-0101', '%s', '%s', '12');"
                   "insert into feebillitem (id, pid, name, unit, unitprice, amount, charge, remark, entityid, type) "
                   "values ('%s-1', '%s', '物业管理费', '平方米', '1.25', '80', '200', '', 'P1,P2', '物业费'),"
                   "('%s-2', '%s', '自来水', '吨', '2.5', '50', '125', '', 'W2,W3', '水表'),"
                   "('%s-3', '%s', '公摊水费', '', '', '', '5', '', 'S1', '水表'),"
                   "('%s-4', '%s', '车位费', '月', '150', '1', '150', '地下车位', 'P3', '车位费')",
                   billId, kTimeA, groupId, billId, billId, billId, billId, billId, billId, billId, billId);
        Run(sql);
    }

    static void SeedCharges()
    {
        // W1 is on no bill. It is there as the reading before W2, whose date begins the water
        // period. S1 is tied to reading W3 through its pid.
        Run("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, style) values "
            "('P1', '0', '张三', 'A01-3-1-0101', '2024', '3', '100', '物业费'),"
            "('P2', '0', '张三', 'A01-3-1-0101', '2024', '4', '100', '物业费'),"
            "('P3', '0', '张三', 'A01-3-1-0101', '2024', '3', '150', '车位费');"
            "insert into watandele (id, pid, roomid, type, name, readtime, begindata, enddata, charge) values "
            "('W1', '0', 'A01-3-1-0101', '水表', '自来水', '2024-03-01 08:00:00', '80', '100', '50'),"
            "('W2', '0', 'A01-3-1-0101', '水表', '自来水', '2024-04-01 08:00:00', '100', '120', '50'),"
            "('W3', '0', 'A01-3-1-0101', '水表', '自来水', '2024-05-01 08:00:00', '120', '150', '75');"
            "insert into oncecharge (id, pid, roomid, name, charge) values "
            "('S1', 'W3', 'A01-3-1-0101', '公摊水费', '5')");
    }

    bool m_refusePreview = false;
    std::vector<SavedReceipt> m_saved;
};

TEST_F(ReceiptSheetsTest, ABillFillsItsReceiptTemplatesInTheOffice)
{
    CString reason;
    // Asserted first, so that a machine without a usable office fails here with the reason rather
    // than later on missing receipts.
    ASSERT_TRUE(CPrintCom::CanPrintSheets(reason)) << reason.toStdString();
    SeedCharges();
    SeedBill("B1", "G1");
    EXPECT_EQ(CPrintCom::GetEntityIDs("B1"), CString("'','P1','P2','W2','W3','S1','P3'"));

    ASSERT_TRUE(CPrintCom::PrintFY("G1", "", reason)) << reason.toStdString();
    // The receipts come as water, property fee, sundry, although the bill lists the property fee
    // first. The water figures add up over W2 and W3: begin 100 + 120 = 220, end 120 + 150 = 270,
    // usage 270 - 220 = 50. The total is 125 for the water plus 5 for the shared charge, 130. The
    // period ends on the receipt's date, 2024-05-06, not on the last reading of 2024-05-01.
    const std::vector<std::map<std::string, std::string>> expected = {
        // water: the period runs from the reading before the bill's readings
        {{"b2", "阳光花园水费专用收据"},
         {"l3", "2024-05-06"},
         {"f4", "张三"},
         {"o4", "A01-3-1-0101"},
         {"f5", "2024-03-01 - 2024-05-06"},
         {"s5", "2.5"},
         {"f6", "220"},
         {"n6", "270"},
         {"u6", "50"},
         {"f8", "5"},
         {"p7", "130元"},
         {"p8", "壹佰叁拾圆整"}},
        // property fee: the months of the property-fee rows only, price and quantity of the first line
        {{"b2", "阳光花园物业费专用收据"},
         {"l3", "2024-05-06"},
         {"f4", "张三"},
         {"q4", "A01-3-1-0101"},
         {"f5", "1.25"},
         {"q5", "80"},
         {"f6", "2024年3月-2024年4月(2个月)"},
         {"j7", "200元"},
         {"j8", "贰佰圆整"}},
        // the car-space month is a sundry receipt
        {{"b2", "阳光花园零星收费专用收据"},
         {"l3", "2024-05-06"},
         {"f4", "张三"},
         {"f5", "车位费"},
         {"f6", "地下车位"},
         {"j7", "150元"},
         {"j8", "壹佰伍拾圆整"},
         {"m9", "系统管理员"}},
    };
    ASSERT_EQ(m_saved.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(m_saved[i].cells, expected[i]) << "receipt " << i;
    // The templates themselves stay blank.
    EXPECT_EQ(ReadBack("config/wyf.xls").cells, (std::map<std::string, std::string>{}));
}

TEST_F(ReceiptSheetsTest, AFailureEndsThePrintAndSaysWhy)
{
    SeedCharges();
    SeedBill("B1", "G1");
    SeedBill("B2", "G1");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* reasonHas;
        size_t saved;
    };
    // The last case has two receipts saved because the water and property-fee ones come out before
    // the car-space amount 1e20 fails to convert. It also has to stay last: its database change is
    // not undone, while the template and the preview flag are reset for each case.
    const Case cases[] = {
        {"missing template", [] { std::filesystem::remove("config/sf.xls"); }, "sf.xls", 0},
        {"preview refused", [this] { m_refusePreview = true; }, "预览未能显示", 0},
        {"amount without capitals", [] { Run("update feebillitem set charge = '1e20' where id = 'B1-4'"); }, "大写", 2},
    };
    for (const Case& c : cases) {
        // Overwriting the whole folder brings back the template that an earlier case removed.
        std::filesystem::copy(std::string(ESTATE_HOME) + "/config", "config",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        m_refusePreview = false;
        m_saved.clear();
        c.arrange();
        CString reason;
        EXPECT_FALSE(CPrintCom::PrintFY("G1", "", reason)) << c.what;
        EXPECT_NE(reason.Find(c.reasonHas), -1) << c.what << ": " << reason.toStdString();
        // Nothing of the second bill is printed after the first one failed.
        EXPECT_EQ(m_saved.size(), c.saved) << c.what;
    }
    // A failed print leaves both bills recorded.
    EXPECT_EQ(Rows("select count(*) from feebill"), (std::vector<std::string>{"2"}));
}

// The bill dialog set to spreadsheet receipts records the bills, then fills a
// receipt of each for the operator; a failed receipt is reported.
TEST_F(ReceiptSheetsTest, TheBillDialogPrintsItsBillsThroughTheTemplates)
{
    constexpr int kPrint = 3138;
    // The ptype value 'mul' is what sets the dialog to spreadsheet receipts. The amounts are
    // chosen to add up visibly: five months give 4 × 100 + 100.5 = 500.5, and the two readings 30
    // + 15 = 45.
    Run("update config set va = 'mul' where name = 'ptype';"
        "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, style) values "
        "('P1', '0', '张三', 'A01-3-1-0101', '2024', '1', '100', '物业费'),"
        "('P2', '0', '张三', 'A01-3-1-0101', '2024', '2', '100', '物业费'),"
        "('P3', '0', '张三', 'A01-3-1-0101', '2024', '3', '100', '物业费'),"
        "('P4', '0', '张三', 'A01-3-1-0101', '2024', '4', '100', '物业费'),"
        "('P5', '0', '张三', 'A01-3-1-0101', '2024', '5', '100.5', '物业费');"
        "insert into watandele (id, pid, roomid, type, name, readtime, begindata, enddata, charge) values "
        "('W7', '0', 'A01-3-1-0102', '水表', '自来水', '2024-04-30 08:00:00', '10', '20', '30'),"
        "('W8', '0', 'A01-3-1-0102', '水表', '自来水', '2024-05-06 08:00:00', '20', '25', '15')");
    SetNumbering("A", "1", "3", "1");
    for (bool refuse : {false, true}) {
        m_refusePreview = refuse;
        m_saved.clear();
        // Both passes collect the same charges, and each records one bill for 张三 and one for 李四.
        Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) { Click(dialog, kPrint); });
        // The dialog ends with IDOK even when the preview is refused; the failure shows only in
        // the notice.
        EXPECT_EQ(m_result, IDOK) << refuse;
        if (refuse) {
            EXPECT_EQ(Shown().back(), CString("预览未能显示")) << refuse;
            continue;
        }
        EXPECT_TRUE(Shown().empty());
        std::vector<std::string> receipts;
        // The total is in j7 on the property-fee receipt and in p7 on the water receipt. A receipt
        // lacking a required cell makes at() throw.
        for (const SavedReceipt& receipt : m_saved)
            receipts.push_back(receipt.cells.at("b2") + "|" + receipt.cells.at("f4") + "|" + receipt.cells.at("f5") +
                               "|" + (receipt.cells.count("j7") ? receipt.cells.at("j7") : receipt.cells.at("p7")));
        // W7 has no earlier reading, so here the water period starts at the date of W7 itself.
        EXPECT_EQ(receipts, (std::vector<std::string>{"阳光花园物业费专用收据|张三|1.25|500.5元",
                                                      "阳光花园水费专用收据|李四|2024-04-30 - 2024-05-07|45元"}));
    }
    // The bills stay recorded whether their receipts came out or not.
    EXPECT_EQ(Rows("select count(*) from feebill"), (std::vector<std::string>{"4"}));
}

TEST_F(ReceiptSheetsTest, WithoutTheOfficeTheReceiptsAreRefusedUpFront)
{
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string path = std::getenv("PATH");
    // With this search path no office launcher can be found. PATH belongs to the whole process, so
    // it is put back as soon as the calls are done and changed again only for the last one.
    setenv("PATH", "/nonexistent", 1);
    CString reason;
    const BOOL ready = CPrintCom::CanPrintSheets(reason);
    // Run before any bill exists: a group without bills succeeds even without the office. The same
    // call after seeding must fail.
    const BOOL printed = CPrintCom::PrintFY("G1", "", reason);
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(ready);
    EXPECT_NE(reason.Find("LibreOffice"), -1);
    SeedCharges();
    SeedBill("B1", "G1");
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(CPrintCom::PrintFY("G1", "", reason));
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(printed);  // no bill in the group: nothing to print
    EXPECT_TRUE(m_saved.empty());
}

}  // namespace receipt_sheets_test
