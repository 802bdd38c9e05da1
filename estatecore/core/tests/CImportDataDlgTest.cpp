// The spreadsheet import, driven through its dialog: owners, companies,
// clients and room areas from ".xls" and ".xlsx" workbooks, in one
// transaction each, the file's path never part of a statement.
#include "DialogFixture.h"

#include "basekit/CStringHelper.h"
#include "basekit/CWorkbookTable.h"
#include "estatecore/core/CImportDataDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace c_import_data_dlg_test {

namespace fs = std::filesystem;

CString Sheet(const char* name)
{
    return CString(std::string(ESTATE_SOURCE_DIR) + "/estatecore/core/tests/resources/sheets/" + name);
}

const CString kFileFailed = "导入失败！请检查文件是否存在，文件格式是否正确！";

// A refusal as the operator sees it: what the import says first, then why.
CString Refused(const CString& first, const CString& reason)
{
    return first + "\n" + reason;
}

class CImportDataDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Run("insert into room (id, pid, num, name) values ('R1', 'C1', '3-1-101', '101');"
            "insert into room (id, pid, num, name, ownerid) values ('R2', 'C1', '3-1-102', '102', 'O9');"
            "insert into room (id, pid, num, name) values ('R3', 'C1', '3-1-103', '103')");
    }

    // Runs the dialog from the factory; the test drives it while it is open.
    void RunDialog(const std::function<void(CImportDataDlg&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CImportDataDlg"));
        auto* dialog = dynamic_cast<CImportDataDlg*>(made.get());
        ASSERT_NE(dialog, nullptr);
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDCANCEL;
        });
        EXPECT_EQ(made->ShowDialog(), 1);
    }

    // Imports the file as the operator does; the message shown.
    CString Import(const CString& type, const CString& prefix, const CString& path)
    {
        const size_t before = seam.messageBoxes.size();
        RunDialog([&](CImportDataDlg& dialog) {
            dialog.m_type.PickItem(dialog.m_type.FindStringExact(-1, type));
            Type(dialog, 4001, prefix);
            Type(dialog, 4002, path);
            Click(dialog, 19153);
        });
        EXPECT_EQ(seam.messageBoxes.size(), before + 1);
        return seam.messageBoxes.empty() ? CString() : seam.messageBoxes.back().text;
    }

    // The rooms queued for the arrears service.
    static CString Queue() { return Value("select va from config where name = 'ChargeRoomID'"); }
    static void EmptyQueue() { Run("update config set va = '' where name = 'ChargeRoomID'"); }

    static std::vector<std::string> Owners()
    {
        return Rows("select name, roomid, sex, nativeplace, idcardnumber, telephone, company, birthday, belongdate, "
                    "receivedate, housenumber, remark, pid, length(id) from ownerinfo order by roomid, name");
    }
};

TEST_F(CImportDataDlgTest, OwnersFromBothFormatsTakeOnlyRoomsWithoutOwner)
{
    const std::vector<std::string> expected = {
        "王五|3-1-101|男|||||||||晚到|0|32",
        "张三|3-1-101|男|北京|110101198001011234|13800138000|甲公司|1980-01-02|2020-05-01|2020-04-20|F-001|一号|0|32",
        "李四|3-1-102|女|上海||13900139000||1985-06-15|||||0|32",
        "赵六|3-1-999|男|||5551234|||||||0|32",
    };
    for (const char* file : {"owners.xls", "owners.xlsx"}) {
        SCOPED_TRACE(file);
        Run("delete from ownerinfo; update room set ownerid = null where id = 'R1'");
        EmptyQueue();
        EXPECT_EQ(Import("业主信息", "3-1", Sheet(file)), CString("导入成功！"));
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("成功"));
        EXPECT_EQ(Owners(), expected);
        // The first sheet row of a room wins; a room with an owner keeps it.
        EXPECT_EQ(Value("select o.name from room r join ownerinfo o on o.id = r.ownerid where r.id = 'R1'"),
                  CString("张三"));
        EXPECT_EQ(Value("select ownerid from room where id = 'R2'"), CString("O9"));
        EXPECT_EQ(Value("select count(*) from room where ownerid is null"), CString("1"));
        // Only the room whose holder changed waits for its arrears.
        EXPECT_EQ(Queue(), CString("3-1-101,"));
    }
}

TEST_F(CImportDataDlgTest, CompaniesClientsAndAreasTakeTheirColumns)
{
    EXPECT_EQ(Import("公司信息", "3-1", Sheet("companies.xls")), CString("导入成功！"));
    EXPECT_EQ(
        Rows("select name, roomid, corporation, kind, trade, employeecount, phone, web, fax, loginfund, "
             "bpactdate, epactdate, remark from companyinfo order by roomid"),
        (std::vector<std::string>{
            "乙公司|3-1-102|钱七|私营|软件|25|2188776655|www.example.com|021-1234|500000|2021-03-01|2024-02-29|租户",
            "丙公司|3-1-103|孙八|国营|贸易|3|||||||"}));
    EXPECT_EQ(Value("select ownerid from room where id = 'R2'"), CString("O9"));
    EXPECT_EQ(Value("select c.name from room r join companyinfo c on c.id = r.ownerid where r.id = 'R3'"),
              CString("丙公司"));
    EXPECT_EQ(Queue(), CString("3-1-103,"));
    EmptyQueue();

    EXPECT_EQ(Import("客户信息", "", Sheet("clients.xlsx")), CString("导入成功！"));
    EXPECT_EQ(
        Rows("select name, kind, tel, linkman, address, postalcode, num, remark, pid from clientinfo order by num"),
        (std::vector<std::string>{"丁商行|个体|13700137000|周九|中山路1号|200001|K01||0",
                                  "戊维修|公司|021-5566|吴十|||K02|上门|0"}));
    EXPECT_EQ(Queue(), CString(""));

    // A room's first sheet row gives its areas.
    EXPECT_EQ(Import("房间面积", "3-1", Sheet("areas.xls")), CString("导入成功！"));
    EXPECT_EQ(Rows("select num, buildarea, usearea from room order by num"),
              (std::vector<std::string>{"3-1-101|88.5|70.25", "3-1-102|100|80", "3-1-103||"}));
    EXPECT_EQ(Queue(), CString("3-1-101,3-1-102,"));
}

TEST_F(CImportDataDlgTest, AFailingImportLeavesNothingAndSaysWhy)
{
    Run("create trigger refuse before insert on ownerinfo when new.name = '赵六' "
        "begin select raise(abort, 'refused'); end");
    const CString owners = Import("业主信息", "3-1", Sheet("owners.xlsx"));
    EXPECT_EQ(owners.Left(kFileFailed.GetLength() + 1), kFileFailed + "\n");
    EXPECT_NE(owners.Find("refused"), -1) << owners.toStdString();
    EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
    EXPECT_EQ(Value("select count(*) from ownerinfo"), CString("0"));
    EXPECT_EQ(Value("select count(*) from room where ownerid is null"), CString("2"));

    Run("create trigger refuseArea before update on room when new.num = '3-1-102' "
        "begin select raise(abort, 'refused'); end");
    const CString areas = Import("房间面积", "3-1", Sheet("areas.xls"));
    EXPECT_EQ(areas.Left(areas.Find("\n")), CString("导入失败！请检查文件格式是否正确！"));
    EXPECT_NE(areas.Find("refused"), -1) << areas.toStdString();
    EXPECT_EQ(Value("select count(*) from room where buildarea is not null"), CString("0"));
    EXPECT_EQ(Queue(), CString(""));

    const struct {
        const char* type;
        CString path;
        CString message;
    } unreadable[] = {
        {"业主信息", Sheet("missing.xls"), Refused(kFileFailed, "文件不存在")},
        {"公司信息", Sheet("other-sheet.xlsx"), Refused(kFileFailed, "工作簿中没有工作表“Sheet1”")},
        {"房间面积", Sheet("owners.xls"), Refused(kFileFailed, "工作表缺少列“建筑面积”")},
        {"客户信息", Sheet("make-sheets.py"), Refused("导入失败！", "只能导入 .xls 或 .xlsx 工作簿")},
    };
    for (const auto& c : unreadable)
        EXPECT_EQ(Import(c.type, "3-1", c.path), c.message) << c.path.toStdString();
}

TEST_F(CImportDataDlgTest, AWorkbookBeyondItsFormatIsRefusedWholeWithTheReason)
{
    // The owners' workbook changed after its fourth owner (but where noted),
    // so that rows were written before the reader comes to the fault.
    const struct {
        const char* file;
        const char* reason;
    } refused[] = {
        // Its sheet cut off after the second owner.
        {"owners-cut.xlsx", "工作簿的部件“xl/worksheets/sheet1.xml”不完整或已损坏"},
        // 40 MiB of blanks after the rows.
        {"owners-inflating.xlsx",
         "工作簿的部件“xl/worksheets/sheet1.xml”中有一处数据解压后超过 1 MiB，超出了格式所允许的大小"},
        {"owners-row-beyond.xlsx", "工作表的行超出了最大行数 1048576"},
        {"owners-column-beyond.xlsx", "工作表第 6 行的单元格超出了最大列数 16384"},
        {"owners-rows-disordered.xlsx", "工作表的行没有按行号排列：第 3 行在第 5 行之后"},
        {"owners-long-cell.xlsx", "工作表的单元格 A6 超过 32767 个字符"},
        {"owners-string-index.xlsx", "工作表的单元格 A6 引用的共享字符串不存在（工作簿有 29 个）"},
        {"owners-nested.xlsx", "工作簿的部件“xl/worksheets/sheet1.xml”中的元素嵌套超过 64 层"},
        // The first owner's name an external entity, before any row.
        {"owners-entity.xlsx", "工作簿的部件“xl/sharedStrings.xml”声明了文档类型，其中的实体可能引用其他文件"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file);
        Run("delete from ownerinfo; update room set ownerid = null where id in ('R1', 'R3')");
        EmptyQueue();
        EXPECT_EQ(Import("业主信息", "3-1", Sheet(c.file)), Refused(kFileFailed, c.reason));
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        EXPECT_EQ(Value("select count(*) from ownerinfo"), CString("0"));
        EXPECT_EQ(Value("select count(*) from room where ownerid is null"), CString("2"));
        EXPECT_EQ(Queue(), CString(""));
    }
}

TEST_F(CImportDataDlgTest, AHundredThousandOwnersAreWrittenAsTheyAreRead)
{
    // About the shape of an office's owner list: 5.7 MB, its parts inflating
    // to 58 MB, almost every text its own shared string.
#ifdef ESTATE_SANITIZE
    // The sanitized run takes the same paths through a tenth of the rows: the
    // whole list takes it minutes and 2 GB.
    constexpr int kOwners = 10000;
#else
    constexpr int kOwners = 100000;
#endif
    const CString path((m_folder / "owners.xlsx").string());
    CWorkbookTable book;
    ASSERT_TRUE(book.Create(path, "Sheet1",
                            {"名称", "房间号", "性别", "籍贯", "身份证号", "电话", "工作单位", "出生日期", "入住日期",
                             "领房日期", "房产证号", "备注"}));
    for (int owner = 1; owner <= kOwners; ++owner) {
        CString name, id, phone, house, remark;
        name.Format("业主%06d", owner);
        id.Format("11010119800101%04d", owner % 10000);
        phone.Format("139%08d", owner);
        house.Format("F-%06d", owner);
        remark.Format("第%d户", owner);
        ASSERT_TRUE(book.Insert({name, CString(std::to_string(owner)), owner % 2 ? "男" : "女", "北京", id, phone,
                                 "甲公司", "1980-01-02", "2020-05-01", "2020-04-20", house, remark}));
    }
    ASSERT_TRUE(book.Close());

    // The list's first 150 rooms exist: more than the import queues one by one.
    for (int room = 1; room <= 150; ++room) {
        if (room < 101 || room > 103)
            Run(CString("insert into room (id, pid, num, name) values ('N" + std::to_string(room) + "', 'C1', '3-1-" +
                        std::to_string(room) + "', '" + std::to_string(room) + "')"));
    }

    EXPECT_EQ(Import("业主信息", "3-1", path), CString("导入成功！"));
    EXPECT_EQ(Value("select count(*) from ownerinfo"), CString(std::to_string(kOwners)));
    CString last;
    last.Format("业主%06d|3-1-%d|139%08d|F-%06d|第%d户", kOwners, kOwners, kOwners, kOwners, kOwners);
    EXPECT_EQ(Rows("select name, roomid, telephone, housenumber, remark from ownerinfo "
                   "where roomid in ('3-1-1', '3-1-" +
                   std::to_string(kOwners) + "') order by name"),
              (std::vector<std::string>{"业主000001|3-1-1|13900000001|F-000001|第1户", last.toStdString()}));
    // Each room without a holder took its owner; every room waits for its arrears.
    EXPECT_EQ(Value("select count(*) from room r join ownerinfo o on o.id = r.ownerid and o.roomid = r.num"),
              CString("149"));
    EXPECT_EQ(Value("select ownerid from room where id = 'R2'"), CString("O9"));
    EXPECT_EQ(Queue(), CString("%,"));
}

TEST_F(CImportDataDlgTest, ASheetThatGivesNothingToWriteSaysSoWithTheRowsRead)
{
    const struct {
        const char* type;
        const char* prefix;
        const char* file;
        CString message;
    } cases[] = {
        {"业主信息", "3-1", "blank-cells.xlsx", "没有导入任何数据！工作表中共读到0行数据。"},
        // Rooms that do not exist.
        {"房间面积", "9-9", "areas.xls", "没有导入任何数据！工作表中共读到3行数据。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Import(c.type, c.prefix, Sheet(c.file)), c.message);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("提示"));
    }
    EXPECT_EQ(Value("select count(*) from ownerinfo"), CString("0"));
    EXPECT_EQ(Value("select count(*) from room where ownerid is null"), CString("2"));
    EXPECT_EQ(Value("select count(*) from room where buildarea is not null"), CString("0"));
    EXPECT_EQ(Queue(), CString(""));
}

// Waits for anyone to open a file.
class Opening {
public:
    explicit Opening(const fs::path& path) : m_watch(inotify_init1(IN_CLOEXEC))
    {
        inotify_add_watch(m_watch, path.c_str(), IN_OPEN);
    }
    ~Opening() { close(m_watch); }
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

    // False when nobody opened it within a minute.
    bool Wait()
    {
        pollfd opened{m_watch, POLLIN, 0};
        return poll(&opened, 1, 60000) == 1;
    }

private:
    int m_watch;
};

// The other desk starts saving once the import has opened the workbook. An
// import that took the write lock before reading would keep the desk waiting
// until its commit, and the desk would then see the imported owners.
TEST_F(CImportDataDlgTest, AnotherDeskSavesWhileTheImportReads)
{
    // Four owners, then rows of empty cells that take the import a while to read.
    const fs::path path = m_folder / "owners-blank-cells.xlsx";
    fs::copy_file(Sheet("owners-blank-cells.xlsx").toStdString(), path);
    Run("create table seen (owners int)");
    // The process's first date sets TZ in its environment (KeepLocalZone): not
    // while the desk's thread hands the environment to the desk's process.
    CStringHelper::GetDate("2024-01-01", 0, 0, 1);
    Opening opening(path);
    std::string desk = "not started";
    std::thread otherDesk([&] {
        if (!opening.Wait()) {
            desk = "the import never opened the workbook";
            return;
        }
        // It saves what it sees of the import.
        OtherDesk other(kConnectionText.toStdString(), {"insert into seen select count(*) from ownerinfo"});
        desk = other.Failure().empty() ? other.Finish() : other.Failure();
    });
    EXPECT_EQ(Import("业主信息", "3-1", CString(path.string())), CString("导入成功！"));
    otherDesk.join();
    EXPECT_EQ(desk, "");
    // The desk saved before the import wrote its first row.
    EXPECT_EQ(Value("select owners from seen"), CString("0"));
    EXPECT_EQ(Value("select count(*) from ownerinfo"), CString("4"));
}

TEST_F(CImportDataDlgTest, APathWithQuotesIsReadAsAFileOnly)
{
    const fs::path folder = m_folder / "o'; delete from room; --";
    fs::create_directory(folder);
    fs::copy_file(Sheet("owners.xlsx").toStdString(), folder / "owners.xlsx");
    EXPECT_EQ(Import("业主信息", "", CString((folder / "owners.xlsx").string())), CString("导入成功！"));
    EXPECT_EQ(Value("select count(*) from room"), CString("3"));
    EXPECT_EQ(Value("select roomid from ownerinfo where name = '张三'"), CString("101"));
}

TEST_F(CImportDataDlgTest, TypesAndBrowseAndLayout)
{
    RunDialog([&](CImportDataDlg& dialog) {
        std::vector<CString> types;
        for (int index = 0; index < dialog.m_type.GetCount(); ++index) {
            CString text;
            dialog.m_type.GetLBText(index, text);
            types.push_back(text);
        }
        EXPECT_EQ(types, (std::vector<CString>{"公司信息", "业主信息", "客户信息", "房间面积"}));
        EXPECT_EQ(dialog.m_type.GetCurSel(), 0);
        for (int index = 0; index < 4; ++index) {
            dialog.m_type.PickItem(index);
            EXPECT_EQ(dialog.m_prefix.IsWindowEnabled() != FALSE, index != 2) << index;
        }
        seam.AnswerFileDialog(Sheet("owners.xlsx"));
        Click(dialog, 3);
        EXPECT_EQ(TextOf(dialog, 4002), Sheet("owners.xlsx"));
        ASSERT_EQ(seam.fileDialogs.size(), 1u);
        EXPECT_TRUE(seam.fileDialogs[0].open);
        EXPECT_NE(seam.fileDialogs[0].filter.Find("*.xlsx"), -1);
        EXPECT_NE(seam.fileDialogs[0].filter.Find("*.xls)"), -1);
        ExpectTidyLayout(dialog, "CImportDataDlg", true);
    });
}

}  // namespace c_import_data_dlg_test
