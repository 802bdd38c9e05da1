// The owner records' writes without their window, run as the register's
// cycle runs them: in one transaction, a change of the row as listed with
// the statements of a new name, the checks of a save and of a delete.
#include "estatecore/owners/OwnerRecordWrites.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/core/RegisterWrites.h"
#include "estatecore/core/tests/AccountSetFixture.h"

#include <vector>

namespace owner_record_writes_test {

const RegisterAction kSave{"保存失败！", "保存"};

class OwnerRecordWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // O1 holds a room, O2 a car space, O3 nothing.
        Run("insert into room (id, pid, num, name, ownerid) values ('R1', 'C1', 'A01-3-1-0101', '0101', 'O1');"
            "insert into carbarn (id, pid, num, name, ownerid) values ('V1', 'K1', 'A01-P-1-1', '1', 'O2');"
            "insert into ownerinfo (id, pid, name, idcardnumber, photo) values ('O1', '0', '张三', '110', 'p.jpg');"
            "insert into ownerinfo (id, pid, name) values ('O2', '0', '李四');"
            "insert into ownerinfo (id, pid, name) values ('O3', '0', '孙八');"
            "update config set va = '' where name = 'chargeroomid'");
    }
    static CString Queue() { return Value("select isnull(va, '') from config where name = 'chargeroomid'"); }
};

TEST_F(OwnerRecordWritesTest, ANewOwnerIsStoredWithEveryValueAndNoPhoto)
{
    std::vector<CString> values(std::size(kOwnerRecordColumns));
    values[0] = "王'五";
    values[4] = "330";
    values[5] = "1980-02-03";
    values[17] = "2025-06-01";
    values[18] = "备注";
    const Notice outcome =
        WriteRegisterRows([&] { return IdCardTaken(values[4]); },
                          [&] {
                              return std::vector<RegisterStatement>{{OwnerRecordInsert("O9", values), ""}};
                          },
                          kSave);
    EXPECT_EQ(outcome.text, "");
    EXPECT_EQ(Value("select pid || '|' || name || '|' || idcardnumber || '|' || birthday || '|' || receivedate || '|' "
                    "|| belongdate || '|' || photo || '|' || remark from ownerinfo where id = 'O9'"),
              "0|王'五|330|1980-02-03||2025-06-01||备注");
}

TEST_F(OwnerRecordWritesTest, ATakenIdCardOrAnOwnerStillHoldingIsRefused)
{
    EXPECT_EQ(IdCardTaken("110").text, "对不起，身份证号为“110”的记录已存在！");
    EXPECT_EQ(IdCardTaken("330").text, "");
    EXPECT_EQ(IdCardTaken("").text, "") << "owners without a number never hold it";
    const struct {
        std::vector<ListedOwner> owners;
        const char* refusal;
    } cases[] = {
        {{{"O3", "孙八"}}, ""},
        {{{"O3", "孙八"}, {"O1", "张三"}}, "业主“张三”还拥有房间或车位“A01-3-1-0101”，不能删除！"},
        {{{"O2", "李四"}}, "业主“李四”还拥有房间或车位“A01-P-1-1”，不能删除！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnersHolding(c.owners).text, c.refusal) << c.owners.size();
}

// A new name queues every room of the owner, in the change's transaction: a
// change refused because another desk changed the row keeps neither.
TEST_F(OwnerRecordWritesTest, ANewNameQueuesTheOwnersRoomsWithTheChangeOrNotAtAll)
{
    const RegisterTable table{"OWNERINFO", {"NAME", "TELEPHONE"}};
    const struct {
        const char* what;
        const char* meanwhile;
        const char* refusal;
        const char* stored;
        const char* queue;
    } cases[] = {
        {"as listed", "", "", "张三丰|", "A01-3-1-0101,"},
        {"changed meanwhile", "update ownerinfo set telephone = '9' where id = 'O1'",
         "保存失败！\n业主“张三”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有生效，请重新查询。",
         "张三|9", ""},
    };
    for (const auto& c : cases) {
        Run("update ownerinfo set name = '张三', telephone = null where id = 'O1';"
            "update config set va = '' where name = 'chargeroomid'");
        const ListedRow listed{"ID = 'O1'", {"张三", ""}};
        if (*c.meanwhile)
            Run(c.meanwhile);
        // As the cycle runs a change: the further statements are gathered
        // first, while the row is as stored, and run after its update.
        const auto statements = [&] {
            const std::vector<CString> renamed = RenamedHolderStatements("ownerinfo", "O1", "张三丰");
            std::vector<RegisterStatement> all{{UpdateListedRow(table, listed, {"张三丰", ""}), "业主“张三”"}};
            for (const CString& sql : renamed)
                all.push_back({sql, ""});
            return all;
        };
        EXPECT_EQ(WriteRegisterRows([] { return Notice(); }, statements, kSave).text, c.refusal) << c.what;
        EXPECT_EQ(Value("select name || '|' || isnull(telephone, '') from ownerinfo where id = 'O1'"), c.stored)
            << c.what;
        EXPECT_EQ(Queue(), c.queue) << c.what;
    }
}

}  // namespace owner_record_writes_test
