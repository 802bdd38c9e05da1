/*
 * Tests two engine steps: replaying on the head office the changes queued in updateinfo, and
 * giving an office its site id. The replay tests queue rows in the account set, call
 * ReplayUpdateInfo on the work connection and compare both the head office's table and what is
 * left in the queue, because a change may leave the queue only once it has been carried out. The
 * site tests first remove the id the fixture plants, so that registration has to create one, store
 * it in config and write the customer row.
 */
#include "UploadFixture.h"

namespace replay_and_site_test {

class ReplayTest : public UploadFixture {
protected:
    void SetUp() override
    {
        UploadFixture::SetUp();
        // The row with the empty id shows what a trailing comma does: "c," names c and the empty
        // id, while "a,c" leaves that row alone.
        RunOffice("insert into zvpa_pm_charge (id, name) values ('a', 'A'), ('b', 'B'), ('c', 'C'), ('', 'empty')");
    }

    void Queue(const std::string& id, const std::string& state, const std::string& table, const std::string& column,
               const std::string& value, const std::string& ids)
    {
        std::string values;
        // Quotes inside a value are doubled, so fb'1 and a') or (1=1 reach updateinfo as written.
        // After the first value the string holds at least two quotes, so the separator is right
        // even when that value is empty.
        for (const std::string& text : {id, state, table, column, value, ids})
            values += (values.empty() ? "'" : ", '") + DoubleQuotes(CString(text)).toStdString() + "'";
        Run("insert into updateinfo (id, state, tb, fn, va, ids) values (" + values + ")");
    }
};

TEST_F(ReplayTest, QueuedChangesReachTheHeadOfficeAndLeaveTheQueue)
{
    Queue("q1", "update", "zvpa_pm_charge", "chargebillid", "fb'1", "a,b");
    Queue("q2", "DEL", "zvpa_pm_charge", "name", "X", "c,");
    EXPECT_TRUE(m_engine->ReplayUpdateInfo(&m_work));
    // "DEL" is not "del": an update, whose list ends with an empty id.
    EXPECT_EQ(Rows("select id, name, chargeBillId from zvpa_pm_charge order by id", &m_office),
              (std::vector<std::string>{"|X|", "a|A|fb'1", "b|B|fb'1", "c|X|"}));
    // Lower-case "del" removes the rows, and the table is found although its name is in capitals
    // here.
    Queue("q3", "del", "ZVPA_PM_CHARGE", "", "", "a,c");
    EXPECT_TRUE(m_engine->ReplayUpdateInfo(&m_work));
    EXPECT_EQ(Rows("select id from zvpa_pm_charge order by id", &m_office), (std::vector<std::string>{"", "b"}));
    EXPECT_EQ(Value("select count(*) from updateinfo"), "0");
    EXPECT_EQ(m_engine->GetErrorCount(), 0);
}

// Names that the head office does not have never reach a statement; ids are
// values, whatever they hold. Such rows stay queued and are counted.
TEST_F(ReplayTest, OnlyTheHeadOfficesOwnNamesAreReplayed)
{
    const struct {
        const char* state;
        const char* table;
        const char* column;
        const char* ids;
    } refused[] = {
        {"update", "zvpa_pm_charge; drop table zvpa_pm_charge", "chargebillid", "a"},
        {"update", "config", "va", "a"},
        {"update", "zvpa_pm_charge", "chargebillid = 'x', name", "a"},
        {"update", "zvpa_pm_charge", "nosuchcolumn", "a"},
        {"del", "sqlite_master", "", "a"},
    };
    int k = 0;
    for (const auto& row : refused)
        Queue("r" + std::to_string(k++), row.state, row.table, row.column, "x", row.ids);
    // The whole text is one id that matches no row: the update succeeds without changing anything
    // and leaves the queue, so five of the six rows remain.
    Queue("ok", "update", "zvpa_pm_charge", "chargebillid", "y", "a') or (1=1");
    EXPECT_FALSE(m_engine->ReplayUpdateInfo(&m_work));
    EXPECT_EQ(m_engine->GetErrorCount(), 5);
    EXPECT_EQ(Value("select count(*) from updateinfo"), "5");
    EXPECT_EQ(Rows("select id, name, chargeBillId from zvpa_pm_charge order by id", &m_office),
              (std::vector<std::string>{"|empty|", "a|A|", "b|B|", "c|C|"}));
}

TEST_F(ReplayTest, AFailedReplayKeepsTheChangeQueued)
{
    Queue("q1", "update", "zvpa_pm_charge", "chargebillid", "fb1", "a");
    RunOffice("create trigger refuse before update on ZVPA_PM_CHARGE begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(m_engine->ReplayUpdateInfo(&m_work));
    EXPECT_EQ(m_engine->GetErrorCount(), 1);
    EXPECT_EQ(Value("select count(*) from updateinfo"), "1");
    RunOffice("drop trigger refuse");
    EXPECT_TRUE(m_engine->ReplayUpdateInfo(&m_work));
    EXPECT_EQ(Value("select chargeBillId from zvpa_pm_charge where id = 'a'", &m_office), "fb1");
    EXPECT_EQ(Value("select count(*) from updateinfo"), "0");
}

class SiteTest : public UploadFixture {
protected:
    void SetUp() override
    {
        UploadFixture::SetUp();
        // Undoes the fixture's MRID and isup, and clears the other names so that the insert below
        // does not double them. MRRemark is not put back.
        Run("delete from config where name in ('MRID', 'MRNum', 'MRName', 'Mgr', 'MRTel', 'MRPlace', 'MRRemark', "
            "'PROPID')");
        Run("update config set va = '0' where name = 'isup'");
        Run("insert into config (id, pid, name, va) values ('k1', '0', 'MRNum', '001'), ('k2', '0', 'MRName', "
            "'东苑管理处'), ('k3', '0', 'Mgr', '经理'), ('k4', '0', 'MRTel', '8801'), ('k5', '0', 'MRPlace', "
            "'东路1号'), ('k6', '0', 'PROPID', 'P9')");
    }
};

TEST_F(SiteTest, AnOfficeWithoutSiteIdGetsOneAndIsRegistered)
{
    CString site;
    EXPECT_TRUE(m_engine->RegisterSite(&m_work, site));
    EXPECT_FALSE(site.IsEmpty());
    EXPECT_EQ(Value("select va from config where name = 'MRID'"), site.toStdString());
    // The remark is missing: its column stays empty, the others keep their places.
    EXPECT_EQ(Office("zvpa_pm_customer"),
              (std::vector<std::string>{site.toStdString() + "|经理|东苑管理处|001|东路1号||8801|P9|"}));
    EXPECT_EQ(Value("select va from config where name = 'isup'"), "1");
    // With an id in config the second call succeeds without writing: the emptied customer table
    // stays empty.
    RunOffice("delete from zvpa_pm_customer");
    EXPECT_TRUE(m_engine->RegisterSite(&m_work, site));
    EXPECT_EQ(Office("zvpa_pm_customer").size(), 0u);
}

TEST_F(SiteTest, ThePassSendsTheNewSiteIdWithItsRows)
{
    Run("insert into ESTATE (ID, NAME, TYPE, NUMBER) values ('e1', '东苑', '小区', 'E1')");
    // Within the pass, registration has to come before the areas are sent, since the new id is the
    // last column of their rows.
    m_engine->RunUploadPass(&m_work);
    const std::string site = Value("select va from config where name = 'MRID'");
    EXPECT_EQ(Office("ZVPA_PM_AREA"), (std::vector<std::string>{"e1|小区|东苑|E1|" + site}));
    EXPECT_EQ(Value("select count(*) from zvpa_pm_customer where ID = '" + site + "'", &m_office), "1");
}

}  // namespace replay_and_site_test
