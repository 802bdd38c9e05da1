#include "platform/rowgate/ServerStatement.h"

#include <gtest/gtest.h>

namespace {

// A compared parameter is trimmed by the driver only where no other use of
// it would see its value trimmed too; a literal is trimmed by the server.
TEST(ServerStatementTest, TrimsComparedParametersInTheDriverWhereEveryUseIsCompared)
{
    struct Case {
        const char* engineSql;
        const char* serverSql;
        std::vector<size_t> trimmed;
    } cases[] = {
        {"SELECT num FROM room WHERE num = ?1 COLLATE Chinese_PRC_CI_AS AND ?2 COLLATE Chinese_PRC_CI_AS <> ownerid",
         "SELECT num FROM room WHERE num = ($1::text COLLATE Chinese_PRC_CI_AS) AND ($2::text COLLATE "
         "Chinese_PRC_CI_AS) <> ownerid",
         {1, 2}},
        {"SELECT ?1 COLLATE Chinese_PRC_CI_AS, num FROM room WHERE num = ?1 COLLATE Chinese_PRC_CI_AS AND id = ?2 "
         "COLLATE Chinese_PRC_CI_AS",
         "SELECT ($1 COLLATE Chinese_PRC_CI_AS), num FROM room WHERE num = (rtrim($1) COLLATE Chinese_PRC_CI_AS) AND "
         "id = ($2::text COLLATE Chinese_PRC_CI_AS)",
         {2}},
        {"UPDATE room SET num = ?1 COLLATE Chinese_PRC_CI_AS WHERE num = ?2 COLLATE Chinese_PRC_CI_AS",
         "UPDATE room SET num = $1 WHERE num = ($2::text COLLATE Chinese_PRC_CI_AS)",
         {2}},
        {"SELECT num FROM room WHERE num = 'a ' COLLATE Chinese_PRC_CI_AS",
         "SELECT num FROM room WHERE num = (rtrim('a ') COLLATE Chinese_PRC_CI_AS)",
         {}},
    };
    for (const Case& c : cases) {
        const rowgate::ServerSql sql = rowgate::ServerStatement(c.engineSql);
        EXPECT_EQ(sql.text, c.serverSql) << c.engineSql;
        EXPECT_EQ(sql.trimmed, c.trimmed) << c.engineSql;
    }
}

}  // namespace
