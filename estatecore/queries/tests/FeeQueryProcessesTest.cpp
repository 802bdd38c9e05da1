// Two operators running the fee query at the same moment, as two processes:
// each writes its chosen cells and fees, waits until the other has written
// its own, and only then runs the query. Each sees the charges of its own
// choices, never the other's.
#include "estatecore/collection/FeeRecords.h"
#include "platform/rowgate/RowGate.h"
#include "testsupport/AccountSetFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fee_query_processes_test {

struct Operator {
    const char* name;
    const char* cells;
    const char* fees;
    const char* charges;  // the ids the query gives for these choices
};

// Rooms 1-01 of cell C1 and 2-01 of cell C2 paid their property fee and their
// heating in 2008.
class FeeQueryProcessesTest : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        Run("insert into room (id, pid, num, name) values ('R1', 'C1', '1-01', '101'), ('R2', 'C2', '2-01', '201');"
            "insert into chargeitem (id, name, chargetype) values ('I1', '物业管理费', '物业费'), "
            "('I2', '暖气费', '采暖费');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style) "
            "values ('P1', '0', '物业管理费', '1-01', '2008', '03', '100', '2008-03-05 10:00:00', '物业费'), "
            "('P2', '0', '物业管理费', '2-01', '2008', '03', '100', '2008-03-05 10:00:00', '物业费');"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime) values "
            "('H1', '1-01', '暖气费', '2008-11-15', '2009-03-15', '900', '2008-10-20 10:00:00'), "
            "('H2', '2-01', '暖气费', '2008-11-15', '2009-03-15', '700', '2008-10-20 10:00:00')");
    }

    // The operator's query in a process of its own; answers its charge ids,
    // or why it failed.
    static std::string RunOperator(const Operator& self, const Operator& other)
    {
        if (!CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate"))))
            return "no connection";
        if (!FillTempTable("temptable", self.cells) || !FillTempTable("t2", self.fees))
            return "choices not written";
        std::ofstream(std::string(self.name) + ".written") << "";
        for (int wait = 0; !std::filesystem::exists(std::string(other.name) + ".written"); ++wait) {
            if (wait == 600)
                return "the other operator never wrote its choices";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        CAdoRows rows;
        if (!CAdoUtil::ReadRows("exec QueryCharge '2008-01-01', '2008-12-31 23:59:59', '%', '%', '%', '%', '%', '%', 1",
                                rows))
            return "query failed";
        std::string ids;
        for (const auto& row : rows)
            ids += (ids.empty() ? "" : ",") + row[10].toStdString();
        return ids;
    }
};

TEST_F(FeeQueryProcessesTest, EachOperatorsQuerySeesOnlyItsOwnChoices)
{
    const Operator operators[] = {
        {"first", "C1", "物业管理费", "P1"},
        {"second", "C2", "暖气费,物业管理费", "P2,H2"},
    };
    CAdoUtil::ReleaseConnection();
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            std::ofstream(std::string(operators[k].name) + ".ids") << RunOperator(operators[k], operators[1 - k]);
            _exit(0);
        }
    }
    for (int k = 0; k < 2; ++k) {
        int status = 0;
        ASSERT_EQ(waitpid(children[k], &status, 0), children[k]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream file(std::string(operators[k].name) + ".ids");
        const std::string ids{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(ids, operators[k].charges) << operators[k].name;
    }
}

}  // namespace fee_query_processes_test
