// The meter numbers form's save without a window. Four meters: N1 and N2
// listed without numbers, N3 listed with "E-7", N4 outside the list with "W-9".
#include "ChargeFixture.h"

#include "estatecore/charges/MeterWrites.h"

namespace meter_writes_test {

class MeterWritesTest : public ChargeAccountSet {
protected:
    void SetUp() override
    {
        ChargeAccountSet::SetUp();
        Run("insert into watandelenum (id, roomid, type, chargename, wenum) values "
            "('N1', 'A01-3-1-0101', '水表', '水费', ''), ('N2', 'A01-3-1-0102', '水表', '水费', ''), "
            "('N3', 'A01-3-1-0101', '电表', '电费', 'E-7'), ('N4', 'B02-5-1-0101', '水表', '水费', 'W-9')");
    }
    // The fourth value is the number typed into the form, the last one the number the form read.
    // The save needs both: the typed one to store, the read one to notice that the meter has
    // changed since.
    static std::vector<MeterNumber> Listed(const char* first, const char* second, const char* third)
    {
        return {{"N1", "A01-3-1-0101", "水费", first, ""},
                {"N2", "A01-3-1-0102", "水费", second, ""},
                {"N3", "A01-3-1-0101", "电费", third, "E-7"}};
    }
    // The inner select fixes the order by id, so the joined text can be compared as a whole.
    static std::string Numbers()
    {
        return Count("select group_concat(id || '=' || wenum) from (select * from watandelenum order by id)");
    }
};

TEST_F(MeterWritesTest, TheListIsSavedWholeUnlessANumberIsAnotherMeters)
{
    struct Case {
        const char* name;
        std::vector<MeterNumber> listed;
        std::vector<size_t> taken;
        const char* stored;
    };
    const char* const kBefore = "N1=,N2=,N3=E-7,N4=W-9";
    // The taken column holds positions in the list, not meter ids. In the last row N1 takes E-7
    // while N3 gives it up in the same save, so a typed number has to be checked against the
    // list's new values and not against what N3 still has stored.
    const Case cases[] = {
        {"twice in the list", Listed("W-1", "W-1", "E-7"), {0, 1}, kBefore},
        {"held outside the list", Listed("W-1", "W-9", "E-7"), {1}, kBefore},
        {"moved between listed meters, one emptied", Listed("E-7", "W-2", ""), {}, "N1=E-7,N2=W-2,N3=,N4=W-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a position no case expects, so a save that leaves old entries in the vector
        // fails the comparison.
        std::vector<size_t> taken{7};
        const Notice notice = SaveMeterNumbers(c.listed, taken);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(notice.text, CString(c.taken.empty() ? "" : "该编号已经存在，请重新输入！"));
        EXPECT_EQ(Numbers(), c.stored);
    }
    // The second argument is the meter asking: W-9 is taken for N1 but not for N4, which holds it.
    // An empty number is not taken, although N1 and N2 both have one.
    EXPECT_TRUE(MeterNumberTaken("W-9", "N1"));
    EXPECT_FALSE(MeterNumberTaken("W-9", "N4"));
    EXPECT_FALSE(MeterNumberTaken("", "N1"));
}

// A meter removed or numbered by another desk since the list was read is
// not told "saved": nothing of the list is kept.
TEST_F(MeterWritesTest, AListedMeterGoneOrNumberedMeanwhileRefusesTheSave)
{
    // The cases share one account set and build on each other: the second deletes the N2 that the
    // first numbered W-5.
    const struct {
        const char* other;
        const char* stored;
    } cases[] = {{"update watandelenum set wenum = 'W-5' where id = 'N2'", "N1=,N2=W-5,N3=E-7,N4=W-9"},
                 {"delete from watandelenum where id = 'N2'", "N1=,N3=E-7,N4=W-9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        Run(c.other);
        std::vector<size_t> taken;
        const Notice notice = SaveMeterNumbers(Listed("W-1", "W-2", "E-8"), taken);
        EXPECT_EQ(notice.text, CString("房间A01-3-1-0102的水费表已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                       "本次保存没有完成，请重新查询。"));
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
        EXPECT_TRUE(taken.empty());
        // N1 comes before N2 in the list and still has no number, so the refusal covers lines that
        // were fine by themselves.
        EXPECT_EQ(Numbers(), c.stored);
    }
}

TEST_F(MeterWritesTest, AFailedWriteKeepsNothing)
{
    // N3 is the last line of the list, so the failure comes with valid changes to N1 and N2 in the
    // same save; they must not stay behind.
    Run("create trigger refuse before update on watandelenum when new.id = 'N3' "
        "begin select raise(abort, 'refused'); end");
    std::vector<size_t> taken;
    const Notice notice = SaveMeterNumbers(Listed("W-1", "W-2", "E-8"), taken);
    EXPECT_EQ(notice.text.Left(6), CString("保存失败！\n"));
    EXPECT_EQ(notice.caption, CString("失败"));
    EXPECT_EQ(Numbers(), "N1=,N2=,N3=E-7,N4=W-9");
}

}  // namespace meter_writes_test
