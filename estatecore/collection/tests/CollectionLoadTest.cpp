// Several desks collecting at once on one account set, as separate
// processes: four desks each on a room of its own, two desks on the same
// room, and a process emptying the arrears queue meanwhile; then ten desks
// collecting and printing bills while the arrears service runs. No operator
// sees a locked database, every collection is whole or absent, no month is
// paid twice and no bill number is given twice.
#include "CollectionFixture.h"

#include "basekit/CStringHelper.h"
#include "dueswatch/COweOperation.h"
#include "estatecore/bills/CShowPrintDlg.h"
#include "estatecore/collection/CPropertyFeeDlg.h"
#include "platform/rowgate/RowGate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace collection_load_test {

constexpr int kRounds = 4;
const char* const kStopFile = "queue.stop";

CTime Today()
{
    return CTime(2008, 9, 20, 10, 0, 0);
}

// A worker runs in the installation folder of the test that started it.
void JoinInstallation()
{
    std::filesystem::current_path(qEnvironmentVariable("LOAD_FOLDER").toStdString());
    ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate"))));
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "系统管理员", "40698C7A188B97BC4C32D8DD0B27B9E9", nullptr);
    SetChargeClock(Today);
}

// One desk: each round opens the room, ticks its first owed month and
// collects it; another desk may have collected that month meanwhile. With
// LOAD_PRINT set it prints the receipt of each collection, which numbers
// its bills.
TEST(LoadWorker, DISABLED_Desk)
{
    JoinInstallation();
    const CString room = qEnvironmentVariable("LOAD_ROOM");
    const bool print = !qEnvironmentVariableIsEmpty("LOAD_PRINT");
    for (int round = 0; round < kRounds; ++round) {
        UiSeam seam;
        seam.printFile = CString(std::filesystem::absolute("bill-" + std::to_string(getpid()) + ".pdf").string());
        CGetChargeDlg desk;
        desk.SetRoomID(room, 0);
        seam.AnswerModal([&](CDialog&) {
            auto& page = static_cast<CPropertyFeeDlg&>(*desk.m_tab.GetPage(PROPERTY_TAB));
            if (page.m_list.GetItemCount() == 0)
                return IDOK;
            page.m_list.ClickCheckBox(0);
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(print ? IDOK : IDCANCEL);
            seam.AnswerModal([&](CDialog& receipt) {
                seam.AnswerPrintDialog(TRUE);
                static_cast<CButton*>(receipt.GetDlgItem(3138))->Click();
                return IDOK;
            });
            static_cast<CButton*>(desk.GetDlgItem(3148))->Click();
            return IDOK;
        });
        desk.DoModal();
        for (const auto& box : seam.messageBoxes) {
            const bool known = box.text.Find("确认要收取") == 0 || box.text == "收取费用成功,是否要打印收据？" ||
                               box.text.Find("已经收取") > 0;
            EXPECT_TRUE(known) << room.toStdString() << ": " << box.text.toStdString();
        }
    }
}

// The arrears service's queue, emptied as its pass does until told to stop.
TEST(LoadWorker, DISABLED_Queue)
{
    JoinInstallation();
    COweOperation arrears(Today);
    for (bool last = false; !last;) {
        // Told to stop, it empties the queue once more.
        last = std::filesystem::exists(kStopFile);
        const CString queued = CAdoUtil::ExecuteString("select va from config where name = 'chargeroomid'");
        if (queued.IsEmpty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        CString rest = queued;
        while (!rest.IsEmpty()) {
            CString room;
            CStringHelper::DismemberCString(room, rest, ",");
            if (!room.IsEmpty()) {
                EXPECT_TRUE(arrears.Compute(room)) << room.toStdString();
            }
        }
        CString sql;
        sql.Format("update config set va = '' where name = 'chargeroomid' and va = '%s'", DoubleQuotes(queued));
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql));
    }
}

class CollectionLoadTest : public CollectionFixture {
protected:
    std::unique_ptr<QProcess> Start(const char* test, const CString& room = CString(), bool print = false)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LOAD_FOLDER", QString::fromStdString(std::filesystem::current_path().string()));
        environment.insert("LOAD_ROOM", room.toQString());
        if (print)
            environment.insert("LOAD_PRINT", "1");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", QString("--gtest_filter=LoadWorker.DISABLED_") + test});
        return process;
    }
    static void Finish(QProcess& process)
    {
        ASSERT_TRUE(process.waitForFinished(300000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    }

    // The arrears service on the account set, its waits divided by 1000.
    std::unique_ptr<QProcess> StartService()
    {
        std::filesystem::create_directories(m_folder / "config");
        std::filesystem::create_directories(m_folder / "runtime");
        std::ofstream(m_folder / "config" / "config.txt", std::ios::binary)
            << "DatabaseConnection = Estate\r\nEstate = " << ConnectionText("estate") << "\r\n";
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DUESWATCH_TIME_DIVISOR", "1000");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((m_folder / "runtime").string()));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QString(ESTATE_HOME) + "/DuesWatch", {QString::fromStdString(m_folder.string())});
        return process;
    }

    // Adds the rooms numbered from..to of cell C1, each held by an owner of
    // its own, their property fee due from January 2008; answers their numbers.
    static std::vector<CString> AddRooms(int from, int to)
    {
        std::vector<CString> rooms;
        for (int index = from; index <= to; ++index) {
            CString sql;
            sql.Format("insert into room (id, pid, num, name, ownerid, buildarea, usearea) values "
                       "('R%d', 'C1', 'A01-3-1-01%02d', '01%02d', 'O%d', '70', '60');"
                       "insert into ownerinfo (id, name) values ('O%d', '业主%d')",
                       index, index, index, index, index, index);
            Run(sql);
            CString room;
            room.Format("A01-3-1-01%02d", index);
            AssignPropertyFee(room.toStdString().c_str(), "2008-01-01");
            rooms.push_back(room);
        }
        return rooms;
    }

    // Every collection whole: its statistics row and its months, their sum
    // what was due (collections of one room in the same second share their
    // time); and no month paid twice.
    static void ExpectWholeCollections()
    {
        EXPECT_EQ(Sql("select count(*) from (select 1 from propertyfee group by roomid, style, pid, chargeyear, "
                      "chargemonth having count(*) > 1)"),
                  "0");
        EXPECT_EQ(
            Sql("select count(*) from (select roomid, chargetime, sum(cast(smoney as real)) as due from [statistics] "
                "group by roomid, chargetime) s where s.due <> (select sum(cast(p.charge as real)) from propertyfee p "
                "where p.roomid = s.roomid and p.chargetime = s.chargetime)"),
            "0");
        EXPECT_EQ(Sql("select count(*) from propertyfee p where not exists (select 1 from [statistics] s where "
                      "s.roomid = p.roomid and s.chargetime = p.chargetime)"),
                  "0");
    }
};

TEST_F(CollectionLoadTest, DesksCollectingAtOnceWriteWholeCollectionsAndNoMonthTwice)
{
    const std::vector<CString> rooms = AddRooms(4, 7);
    AssignPropertyFee("A01-3-1-0101", "2008-01-01");
    CAdoUtil::ReleaseConnection();

    auto queue = Start("Queue");
    std::vector<std::unique_ptr<QProcess>> desks;
    for (const CString& room : rooms)
        desks.push_back(Start("Desk", room));
    for (int desk = 0; desk < 2; ++desk)
        desks.push_back(Start("Desk", "A01-3-1-0101"));
    for (auto& desk : desks)
        Finish(*desk);
    std::ofstream(kStopFile) << "stop";
    Finish(*queue);

    ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate"))));
    ExpectWholeCollections();
    // Each room of its own collected a month a round; the shared room's desks
    // together collected at least one month a round.
    for (const CString& room : rooms)
        EXPECT_EQ(Sql("select count(*) from propertyfee where roomid = '" + room.toStdString() + "'"),
                  std::to_string(kRounds));
    EXPECT_GE(std::stoi(Sql("select count(*) from propertyfee where roomid = 'A01-3-1-0101'")), kRounds);
    // The queue was emptied of every collected room, and the service owes what is left.
    EXPECT_EQ(Queue(), "");
    EXPECT_EQ(Sql("select count(*) from oweinfo where roomid = 'A01-3-1-0104' and type = '物业费'"),
              std::to_string(9 - kRounds));
}

// Ten desks collecting and printing their receipts, eight on rooms of their
// own and two on the same room, while the arrears service runs: besides
// whole collections, each collection has its bill, no bill number is given
// twice, and once the service has emptied its queue no paid month is owed.
TEST_F(CollectionLoadTest, TenDesksPrintingBillsWithTheServiceRunningNumberThemApart)
{
    const std::vector<CString> rooms = AddRooms(4, 11);
    AssignPropertyFee("A01-3-1-0101", "2008-01-01");
    // Bills numbered A0001, A0002, ...
    Run("update config set va = 'TRUE' where name = 'PBBILL'; update config set va = 'A' where name = 'PNUM'; "
        "update config set va = '1' where name = 'PRINTNUM'; update config set va = '4' where name = 'PBC'; "
        "update config set va = '1' where name = 'PDC'");
    CAdoUtil::ReleaseConnection();

    auto service = StartService();
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> desks;
    for (const CString& room : rooms)
        desks.push_back(Start("Desk", room, true));
    for (int desk = 0; desk < 2; ++desk)
        desks.push_back(Start("Desk", "A01-3-1-0101", true));
    for (auto& desk : desks)
        Finish(*desk);
    const double seconds = double(clock.elapsed()) / 1000;

    ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate"))));
    const int collections = std::stoi(Sql("select count(*) from [statistics]"));
    std::printf("%d collections by 10 desks in %.1f s: %.1f collections a second (%s)\n", collections, seconds,
                collections / seconds, TestServer().empty() ? "embedded engine" : "database server");
    // The service empties the queue of every collected room.
    for (int wait = 0; wait < 600 && Queue() != ""; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Queue(), "");
    service->kill();
    service->waitForFinished();

    ExpectWholeCollections();
    for (const CString& room : rooms)
        EXPECT_EQ(Sql("select count(*) from propertyfee where roomid = '" + room.toStdString() + "'"),
                  std::to_string(kRounds));
    EXPECT_GE(collections, int(rooms.size() + 1) * kRounds);
    // Each collection printed with bills of its own numbers.
    EXPECT_EQ(Sql("select count(*) from [statistics] s where not exists (select 1 from feebill f where f.roomid = "
                  "s.roomid and f.chargetime = s.chargetime)"),
              "0");
    EXPECT_EQ(Sql("select count(*) from (select 1 from feebill group by billnum having count(*) > 1)"), "0");
    EXPECT_EQ(Sql("select count(*) from feebill where billnum is null or billnum = ''"), "0");
    // The service computed arrears, and owes no month that was paid.
    EXPECT_NE(Sql("select count(*) from oweinfo where type = '物业费'"), "0");
    EXPECT_EQ(Sql("select count(*) from oweinfo o where o.type = '物业费' and exists (select 1 from propertyfee p "
                  "where p.roomid = o.roomid and p.chargeyear + '-' + p.chargemonth = o.remark)"),
              "0");
}

}  // namespace collection_load_test
