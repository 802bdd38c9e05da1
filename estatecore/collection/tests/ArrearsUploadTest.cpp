// The arrears at the head office follow the desk's collections: after the
// arrears service's pass and the upload, the head office holds exactly the
// office's arrears rows, whether a paid row went with the payment or with the
// service's next pass, and whether it was sent as first written or rewritten
// since.
#include "PageFixture.h"

#include "dueswatch/COweOperation.h"
#include "estatecore/collection/COtherChargeDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/RowGate.h"
#include "uploader/CUploadEngine.h"

#include <memory>

namespace arrears_upload_test {

class ArrearsUploadTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // Room 0101 owes its property fee from May and a one-off charge; 0102
        // its property fee from June.
        AssignPropertyFee("A01-3-1-0101", "2008-05-01");
        AssignPropertyFee("A01-3-1-0102", "2008-06-01");
        Run("insert into chargeitem (id, name, chargetype, latefee, cdays, wdays, stop) values "
            "('I2', '垃圾费', '其它费用', '1', '10', '0', '0');"
            "insert into usercharge (id, roomid, chargetype, style) values "
            "('U9', 'A01-3-1-0101', '垃圾费', '其它费用');"
            "insert into oncecharge (id, pid, roomid, name, charge, readtime, remark, sign, amount) values "
            "('X1', '0', 'A01-3-1-0101', '垃圾费', '50', '2008-08-01', '', '未收', '1')");
        CPopedomMng::GetPopedomMng()->SetChargeState("TRUE");

        ASSERT_EQ(CreateDatabase("hq", {"headoffice.txt"}), "");
        ASSERT_TRUE(CAdoUtil::Connect(m_office, CString(ConnectionText("hq"))));
        ASSERT_TRUE(CAdoUtil::Connect(m_work, CString(ConnectionText("estate"))));
        UploadSettings settings;
        settings.provider = "SQLOLEDB";
        settings.server = "(local)";
        settings.user = "sa";
        settings.owner = "dbo";
        settings.database = "hq";
        settings.connection = CString(ConnectionText("hq"));
        m_engine = std::make_unique<CUploadEngine>(
            settings, settings.ReachedThrough(CString(ConnectionText("estate"))) ? nullptr : &m_office);
    }
    void TearDown() override
    {
        m_engine.reset();
        m_work.Close();
        m_office.Close();
        PageFixture::TearDown();
    }

    // The arrears service's pass over every room on a day of September 2008.
    static void Pass(int day)
    {
        const CTime today(2008, 9, day, 10, 0, 0);
        COweOperation arrears([today] { return today; });
        ASSERT_TRUE(arrears.Compute("%"));
    }
    // The upload service's pass: the rows waiting, then the queue.
    void Upload()
    {
        m_engine->RunUploadPass(&m_work);
        m_engine->ReplayUpdateInfo(&m_work);
        EXPECT_EQ(m_engine->GetErrorCount(), 0);
    }

    static std::vector<std::string> Owed(const char* room)
    {
        return Rows(std::string("select o.id, o.charge, o.remark from oweinfo o where o.roomid like '") + room +
                    "' order by o.id");
    }
    std::vector<std::string> AtHeadOffice()
    {
        return Rows("select id, charge, remark from ZVPA_PM_ARREARAGE order by id", &m_office);
    }

    CAdoConnection m_office;
    CAdoConnection m_work;
    std::unique_ptr<CUploadEngine> m_engine;
};

TEST_F(ArrearsUploadTest, PaidArrearsLeaveTheHeadOfficeWithTheNextUpload)
{
    Pass(20);
    Upload();
    ASSERT_EQ(AtHeadOffice(), Owed("%"));
    ASSERT_FALSE(Owed("A01-3-1-0102").empty());

    // A day later the late fees have grown: the service rewrites the rows,
    // which wait to be sent again.
    Pass(21);
    ASSERT_NE(AtHeadOffice(), Owed("%"));
    SetChargeClock([] { return CTime(2008, 9, 21, 10, 0, 0); });
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        PageOf<COtherChargeDlg>(desk, OTHER_TAB).m_list.ClickCheckBox(0);
        Collect(desk);
    });
    // The paid months went with the collection, the one-off charge goes with the pass.
    EXPECT_EQ(Owed("A01-3-1-0101").size(), 1U);
    Pass(21);
    Upload();

    EXPECT_EQ(Owed("A01-3-1-0101"), std::vector<std::string>{});
    EXPECT_EQ(AtHeadOffice(), Owed("%"));
    EXPECT_EQ(Sql("select count(*) from updateinfo"), "0");
}

}  // namespace arrears_upload_test
