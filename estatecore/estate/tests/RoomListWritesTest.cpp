// What goes with the room list's change of a room, without a window: the
// queue when its areas change, its rows moved when its number does.

#include "estatecore/core/tests/AccountSetFixture.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/estate/RoomWrites.h"
#include "platform/rowgate/CTransactionGuard.h"

#include <string>

namespace room_list_writes_test {

class RoomListWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // The meter's number row first: the meter's insert adds none then.
        Run("insert into watandelenum (id, roomid, chargename) values ('N1', 'A01-3-1-0101', '水费');"
            "insert into usercharge (id, pid, roomid, chargetype) values ('U1', '0', 'A01-3-1-0101', '物业管理费');"
            "insert into usermeter (id, pid, roomid, chargename) values ('M1', '0', 'A01-3-1-0101', '水费');"
            "insert into oweinfo (id, roomid) values ('O1', 'A01-3-1-0101')");
    }
    // The rows of each table under the number, in the order usercharge,
    // usermeter, watandelenum, oweinfo.
    static std::string RowsOf(const CString& number)
    {
        std::string counts;
        for (const char* table : {"usercharge", "usermeter", "watandelenum", "oweinfo"})
            counts +=
                Value(CString("select count(*) from ") + table + " where roomid = '" + number + "'").toStdString();
        return counts;
    }
};

TEST_F(RoomListWritesTest, AChangedAreaQueuesTheRoomAndANewNumberTakesItsRows)
{
    struct Case {
        const char* what;
        RoomListChange change;
        const char* queued;
        const char* oldRows;
    };
    const Case cases[] = {
        {"nothing that prices the room", {"A01-3-1-0101", "80", "60", "A01-3-1-0101", "80.00", "60"}, "", "1111"},
        {"a new building area", {"A01-3-1-0101", "80", "60", "A01-3-1-0101", "88.5", "60"}, "A01-3-1-0101,", "1111"},
        {"a new usable area", {"A01-3-1-0101", "80", "", "A01-3-1-0101", "80", "61"}, "A01-3-1-0101,", "1111"},
        {"a new number", {"A01-3-1-0101", "80", "60", "A01-3-1-0109", "80", "60"}, "", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTransactionGuard guard;  // never committed
        Run("update config set va = '' where name = 'chargeroomid'");
        EXPECT_TRUE(RunStatements(RoomListStatements(c.change)));
        EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString(c.queued));
        EXPECT_EQ(RowsOf("A01-3-1-0101"), c.oldRows);
        EXPECT_EQ(RowsOf(c.change.num), "1111");
    }
}

}  // namespace room_list_writes_test
