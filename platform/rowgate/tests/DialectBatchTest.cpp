// How batches split into statements and scripts into batches.
#include "platform/rowgate/SqlDialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialect_batch_test {

// One line per statement: "exec NAME arg|arg", "rows" for a select, "change" otherwise.
std::string Describe(const std::string& batch)
{
    std::string out;
    try {
        // An empty statement between two semicolons yields no entry, so "select 1; ; update ..."
        // gives two lines.
        for (const rowgate::SqlStatement& s : rowgate::TranslateBatch(batch)) {
            if (!out.empty())
                out += "\n";
            // A procedure name marks a call. Its arguments arrive without quotes or N prefix, and
            // an empty text still takes its place: '' between two others shows as "||".
            if (!s.procedure.empty()) {
                out += "exec " + s.procedure;
                for (size_t i = 0; i < s.arguments.size(); ++i)
                    out += (i ? "|" : " ") + s.arguments[i];
            } else {
                out += s.returnsRows ? "rows" : "change";
            }
        }
    } catch (const rowgate::SqlDialectError&) {
        // Lines gathered before the error are dropped, so one bad statement makes the whole batch
        // "error". Other exception types are not caught and fail the test.
        return "error";
    }
    return out;
}

TEST(DialectBatchTest, SplitsStatementsAndRecognisesProcedureCalls)
{
    // Statements may follow each other without a semicolon, yet "insert ... select" and "on delete
    // cascade" must not be cut. The trigger ends at its own "end", past the one that closes the
    // case expression.
    const struct {
        const char* batch;
        const char* expected;
    } cases[] = {
        {"exec QueryCharge '2008', N'张三', '', 3, -1", "exec QueryCharge 2008|张三||3|-1"},
        {"EXECUTE dbo.[stat] 'it''s'", "exec stat it's"},
        {"exec('RESTORE FILELISTONLY FROM DISK = N''x''')", "error"},
        {"exec QueryCharge @name", "error"},
        {"select 1; ; update t set a = 'x;y';", "rows\nchange"},
        {"select a into #t from b; select * from #t", "change\nrows"},
        {"select * into #t from b", "change"},
        {"(select a from b) union all (select c from d)", "rows"},
        {"update a set x = 1 delete from b insert into c values (1) select 2", "change\nchange\nchange\nrows"},
        {"insert into c select 1 from d", "change"},
        {"create table t (a int references u(b) on delete cascade, b nvarchar(5))", "change"},
        {"create trigger tr after delete on t begin delete from u where u.a = old.a; "
         "update v set n = case when n > 0 then n - 1 else 0 end; end; select 1",
         "change\nrows"},
        {"select 'unclosed", "error"},
        {"select (1", "error"},
        {"select 1 /* unclosed", "error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.batch), c.expected) << c.batch;
}

TEST(DialectBatchTest, PassesTriggersThroughAsWritten)
{
    // Capitals, line breaks and indentation must survive. The semicolon that follows the trigger
    // separates it from the select and is not part of its text.
    const std::string trigger = "CREATE TRIGGER tr AFTER INSERT ON t\nBEGIN\n  UPDATE u SET n = n + 1;\n"
                                "  INSERT INTO log VALUES (new.id);\nEND";
    const auto statements = rowgate::TranslateBatch(trigger + ";\nselect 1");
    // Stops the test here if the split went wrong, before the first element is read.
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].sql, trigger);
}

TEST(DialectBatchTest, SplitsScriptsAtGoLines)
{
    // GO splits only when alone on its line, in any letter case and with blanks around it. Batches
    // keep their own line ends, and blank ones are dropped. GO inside a text, a comment or a
    // longer word such as GOTO leaves the script whole.
    const struct {
        const char* script;
        std::vector<std::string> batches;
    } cases[] = {
        {"create table a (x int)\nGO\ninsert into a values (1)\r\n  go  \r\nselect 1\n",
         {"create table a (x int)\n", "insert into a values (1)\r\n", "select 1\n"}},
        {"GO\n\ngo\nselect 1", {"select 1"}},
        {"select 'GO'\nselect 1 -- GO\nGOTO x\n", {"select 'GO'\nselect 1 -- GO\nGOTO x\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowgate::SplitScript(c.script), c.batches) << c.script;
}

}  // namespace dialect_batch_test
