// Searches by the beginning of a room number or a name read an index of the
// account set, and find what LIKE finds: letter case and width ignored.

#include "testsupport/AccountSetFixture.h"

namespace prefix_search_test {

// Rooms and owners whose names differ in case, in width or in length, so that a search which
// compares or cuts them wrongly gives a different list.
class PrefixSearch : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        // R3 begins with a full-width letter. R6 is exactly the prefix A-1 with nothing after it,
        // which '%' must accept and '_' must not. O6 plays the same part among the owners.
        const char* rooms[][3] = {{"R1", "A-101", "O1"}, {"R2", "a-102", "O2"}, {"R3", "Ａ-103", "O3"},
                                  {"R4", "B-101", "O4"}, {"R5", "A-2", "O5"},   {"R6", "A-1", "O6"}};
        const char* owners[][2] = {{"O1", "张三"},  {"O2", "张四"}, {"O3", "zhang"},
                                   {"O4", "ZHANG"}, {"O5", "王五"}, {"O6", "张"}};
        for (const auto& room : rooms)
            Run(std::string("insert into ROOM (id, pid, num, name, ownerid) values ('") + room[0] + "', 'C1', '" +
                room[1] + "', '" + room[1] + "室', '" + room[2] + "')");
        for (const auto& owner : owners)
            Run(std::string("insert into OWNERINFO (ID, NAME) values ('") + owner[0] + "', '" + owner[1] + "')");
    }
};

// A search and the index that the engine's plan has to name for it.
struct PlanCase {
    const char* query;
    const char* pattern;
    const char* index;  // the index the search reads; null for none
};

TEST_F(PrefixSearch, ReadsTheIndexOfTheFoldedTexts)
{
    // '%-1' has no fixed beginning, so no index can narrow it down. In 'A\_1%' the escaped
    // underscore is an ordinary character, and the beginning to look up is A_1.
    const PlanCase cases[] = {
        {"select id from room where num like ?1", "A-1%", "ix_room_num_fold"},
        {"select id from room r where r.name like ?1", "A-1%", "ix_room_name_fold"},
        {"select id from ownerinfo where name like ?1", "张%", "ix_ownerinfo_name_fold"},
        {"select id from companyinfo where name like ?1", "Z%", "ix_companyinfo_name_fold"},
        {"select id from room where num like ?1", "%-1", nullptr},
        {"select id from room where num like ?1 escape '\\'", "A\\_1%", "ix_room_num_fold"},
    };
    std::unique_ptr<rowgate::SqlConnection> connection = rowgate::OpenDatabaseFile("data/estate.db");
    for (const PlanCase& test : cases) {
        // The collation is appended to the text, so a query added above must end with its LIKE.
        const std::string sql = std::string(test.query) + " COLLATE Chinese_PRC_CI_AS";
        const rowgate::ResultSet plan = connection->run("explain query plan " + sql, {test.pattern});
        // One row means one step in the plan: a single read of one table.
        ASSERT_EQ(plan.rows.size(), 1u) << sql;
        // The last column of explain query plan holds the readable description of the step.
        const std::string detail = plan.rows[0].back().text;
        if (test.index)
            EXPECT_NE(detail.find(std::string("USING INDEX ") + test.index), std::string::npos) << detail;
        else
            EXPECT_EQ(detail.find("USING"), std::string::npos) << detail;
    }
}

// The rows are compared in order, so a query that can return several needs an order by.
struct SearchCase {
    const char* sql;
    std::vector<std::string> rows;
};

// 'ａ-1_' finds nothing: A-1 is one character too short and A-101 one too long. An escaped '%'
// stands for itself, and no number contains one. In the join, 'zh%' fits O3 and O4, but O4's room
// is B-101, which leaves R3. The negated search counts B-101 and A-2.
TEST_F(PrefixSearch, FindsWhatLikeFinds)
{
    const SearchCase cases[] = {
        {"select num from room where num like 'a-1%' order by id", {"A-101", "a-102", "Ａ-103", "A-1"}},
        {"select num from room where num like 'ａ-1_' order by id", {}},
        {"select num from room where num like 'a-1%' escape '\\' order by id", {"A-101", "a-102", "Ａ-103", "A-1"}},
        {"select num from room where num like 'a\\-1\\%' escape '\\' order by id", {}},
        {"select num from room where num like 'A-10_' order by id", {"A-101", "a-102", "Ａ-103"}},
        {"select r.num, o.name from room r, ownerinfo o where r.ownerid = o.id and r.num like 'A-%' "
         "and o.name like 'zh%' order by r.id",
         {"Ａ-103|zhang"}},
        {"select count(*) from room r where not (r.num like 'A-1%')", {"2"}},
        {"select o.name from ownerinfo o where o.name like '张_' order by o.id", {"张三", "张四"}},
    };
    for (const SearchCase& test : cases)
        EXPECT_EQ(Rows(test.sql), test.rows) << test.sql;
}

}  // namespace prefix_search_test
