// The clone page's write without a window.

#include "estatecore/core/tests/AccountSetFixture.h"
#include "estatecore/estate/CloneWrites.h"
#include "testsupport/OtherProgram.h"

namespace clone_writes_test {

// Car space P-1 (area 12, fee 100) is the source; P-2 has no fees, P-3 its
// own fee of 50.
class CloneWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Seed();
    }
    static void Seed()
    {
        Run("delete from carbarn; delete from carchargeitem;"
            "insert into carbarn (id, pid, num, area, color) values ('K1', 'PK', 'P-1', '12', '1,2,3'), "
            "('K2', 'PK', 'P-2', '', ''), ('K3', 'PK', 'P-3', '', '');"
            "insert into carchargeitem (id, pid, carid, unprice, cyc, name) values "
            "('F1', '0', 'P-1', '100', '1', '车位费'), ('F3', '0', 'P-3', '50', '1', '车位费');"
            "update carbarn set carfeeid = 'F1' where id = 'K1';"
            "update carbarn set carfeeid = 'F3' where id = 'K3';"
            "update config set va = '' where name = 'chargeroomid'");
    }
    // Each car space's area, colour and the price of the fee item it points at.
    static CString CarSpaces()
    {
        return Value("select group_concat(x, ';') from (select c.num || '|' || c.area || '|' || c.color || '|' || "
                     "ifnull(i.unprice, '') as x from carbarn c left join carchargeitem i on i.id = c.carfeeid and "
                     "i.carid = c.num order by c.num)");
    }
};

TEST_F(CloneWritesTest, CarSpacesTakeTheSourcesAttributesAndFeesWhenAsked)
{
    struct Case {
        const char* what;
        bool fees;
        const char* carSpaces;
        const char* items;  // the count of fee items of each car space
        const char* queue;
    };
    // New fee settings queue every room, by the pattern the fee items' writers queue.
    const Case cases[] = {
        {"without fees", false, "P-1|12|1,2,3|100;P-2|12|1,2,3|;P-3|12|1,2,3|50", "101", ""},
        {"with fees", true, "P-1|12|1,2,3|100;P-2|12|1,2,3|100;P-3|12|1,2,3|100", "111", "%%,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        // The source among the targets keeps its own item.
        EXPECT_FALSE(CloneAttributes({"P-1", {"P-2", "P-3", "P-1"}, true, c.fees, ReadCloneSource("P-1", true)}));
        EXPECT_EQ(CarSpaces(), CString(c.carSpaces));
        CString items;
        for (const char* num : {"P-1", "P-2", "P-3"})
            items += Value(CString("select count(*) from carchargeitem where carid = '") + num + "'");
        EXPECT_EQ(items, CString(c.items));
        EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString(c.queue));
    }
}

TEST_F(CloneWritesTest, NoTargetsOrAFailedWriteCloneNothing)
{
    const CString start = CarSpaces();
    EXPECT_EQ(CloneAttributes({"P-1", {}, true, true, ReadCloneSource("P-1", true)}).text, CString("克隆失败！"));
    // The fees are copied first: the attributes' failure undoes them.
    Run("create trigger refuse before update of area on carbarn begin select raise(abort, 'refused'); end");
    const Notice failed = CloneAttributes({"P-1", {"P-2"}, true, true, ReadCloneSource("P-1", true)});
    EXPECT_EQ(failed.text, CString("克隆失败！"));
    EXPECT_EQ(failed.caption, CString("失败"));
    EXPECT_EQ(CarSpaces(), start);
    EXPECT_EQ(Value("select count(*) from carchargeitem"), CString("2"));
    EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString(""));
}

// Another desk changed the source or renumbered or deleted a target after
// the page listed them: the copy is refused, naming it, and keeps nothing.
TEST_F(CloneWritesTest, ASourceOrTargetChangedByAnotherDeskMeanwhileIsRefused)
{
    const struct {
        const char* other;
        const char* named;
    } cases[] = {
        {"update carbarn set area = '15' where num = 'P-1'", "车位“P-1”"},
        {"update carbarn set num = 'P-9' where num = 'P-1'", "车位“P-1”"},
        {"update carbarn set num = 'P-9' where num = 'P-3'", "车位“P-3”"},
        {"delete from carbarn where num = 'P-2'", "车位“P-2”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        Seed();
        const CloneRequest request{"P-1", {"P-2", "P-3"}, true, true, ReadCloneSource("P-1", true)};
        ASSERT_TRUE(RunAsOtherProgram(c.other));
        const CString before = CarSpaces() + Value("select count(*) from carchargeitem");
        EXPECT_EQ(CloneAttributes(request).text,
                  CString("克隆失败！\n") + c.named +
                      "已经被修改或删除，可能是其他操作员刚刚处理过。\n本次克隆没有生效，"
                      "请重新查询。");
        EXPECT_EQ(CarSpaces() + Value("select count(*) from carchargeitem"), before);
        EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString(""));
    }
}

}  // namespace clone_writes_test
