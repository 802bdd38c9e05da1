// Several desks collecting at once on one account set, as separate
// processes: four desks each on a room of its own, two desks on the same
// room, and a process emptying the arrears queue meanwhile. No operator sees
// a locked database, every collection is whole or absent, and no month is
// paid twice.
#include "CollectionFixture.h"

#include "basekit/CStringHelper.h"
#include "dueswatch/COweOperation.h"
#include "estatecore/collection/CPropertyFeeDlg.h"
#include "platform/rowgate/RowGate.h"

#include <QCoreApplication>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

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
// collects it; another desk may have collected that month meanwhile.
TEST(LoadWorker, DISABLED_Desk)
{
    JoinInstallation();
    const CString room = qEnvironmentVariable("LOAD_ROOM");
    for (int round = 0; round < kRounds; ++round) {
        UiSeam seam;
        CGetChargeDlg desk;
        desk.SetRoomID(room, 0);
        seam.AnswerModal([&](CDialog&) {
            auto& page = static_cast<CPropertyFeeDlg&>(*desk.m_tab.GetPage(PROPERTY_TAB));
            if (page.m_list.GetItemCount() == 0)
                return IDOK;
            page.m_list.ClickCheckBox(0);
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(IDCANCEL);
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
    std::unique_ptr<QProcess> Start(const char* test, const CString& room = CString())
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LOAD_FOLDER", QString::fromStdString(std::filesystem::current_path().string()));
        environment.insert("LOAD_ROOM", room.toQString());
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
};

TEST_F(CollectionLoadTest, DesksCollectingAtOnceWriteWholeCollectionsAndNoMonthTwice)
{
    std::vector<CString> rooms;
    for (int index = 4; index <= 7; ++index) {
        CString sql;
        sql.Format("insert into room (id, pid, num, name, ownerid, buildarea, usearea) values "
                   "('R%d', 'C1', 'A01-3-1-010%d', '010%d', 'O%d', '70', '60');"
                   "insert into ownerinfo (id, name) values ('O%d', '业主%d')",
                   index, index, index, index, index, index);
        Run(sql);
        CString room;
        room.Format("A01-3-1-010%d", index);
        rooms.push_back(room);
    }
    for (const CString& room : rooms)
        AssignPropertyFee(room.toStdString().c_str(), "2008-01-01");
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
    // No month twice.
    EXPECT_EQ(Sql("select count(*) from (select 1 from propertyfee group by roomid, style, pid, chargeyear, "
                  "chargemonth having count(*) > 1)"),
              "0");
    // Every collection whole: its statistics row and its months, their sum what was due (collections of one
    // room in the same second share their time).
    EXPECT_EQ(
        Sql("select count(*) from (select roomid, chargetime, sum(cast(smoney as real)) as due from [statistics] "
            "group by roomid, chargetime) s where s.due <> (select sum(cast(p.charge as real)) from propertyfee p "
            "where p.roomid = s.roomid and p.chargetime = s.chargetime)"),
        "0");
    EXPECT_EQ(Sql("select count(*) from propertyfee p where not exists (select 1 from [statistics] s where s.roomid = "
                  "p.roomid and s.chargetime = p.chargetime)"),
              "0");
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

}  // namespace
