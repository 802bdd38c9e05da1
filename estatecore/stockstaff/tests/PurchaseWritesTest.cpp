/*
 * Checks how purchase applications and their lines are saved and deleted, using a small set of
 * rows seeded before each test. A test fills a form value with Application or Line, and for a
 * change also sets modify and the row as it was listed, read from the table beforehand. It then
 * judges the write by the Notice it returns and by the table contents read back through
 * Applications and Lines. A notice that converts to false means the write went through, so
 * refusals are checked by text and by unchanged tables.
 */
#include "estatecore/stockstaff/PurchaseWrites.h"

#include "estatecore/core/tests/AccountSetFixture.h"
#include "platform/rowgate/SqlText.h"

#include <functional>

namespace purchase_writes_test {

// Application SQ1 (id A1) lists brooms A01; application SQ2 (id A2) lists
// hoses B02 and brooms A01.
class PurchaseWritesTest : public AccountSetFixture {
protected:
    // The base set-up runs first because the inserts go into the account set it provides. Subject
    // and department are left out of the seed and so stay unset until a save fills them.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Run("insert into stockapply (id, pid, applynumber, proposer) values ('A1', '0', 'SQ1', '王五'), "
            "('A2', '0', 'SQ2', '赵六');"
            "insert into stockapplycontent (id, pid, codename, amount, provider) values ('L1', 'A1', 'A01', '2', "
            "'供货商'), ('L2', 'A2', 'B02', '5', '供货商'), ('L3', 'A2', 'A01', '1', '供货商')");
    }
    // Gives one string per application, ordered by number so that whole lists can be compared. An
    // unset subject or department shows as nothing between the bars, as in SQ2||赵六|.
    static std::vector<std::string> Applications()
    {
        return Rows("select applynumber, ifnull(subject, ''), proposer, ifnull(department, '') from stockapply "
                    "order by applynumber");
    }
    // The left join keeps a line whose application is gone, so a deletion that left lines behind
    // would still show them here.
    static std::vector<std::string> Lines()
    {
        return Rows("select a.applynumber, c.codename, c.amount, c.provider from stockapplycontent c left join "
                    "stockapply a on a.id = c.pid order by a.applynumber, c.codename");
    }
    // The nine values follow the column order of ListedApplication. The subject holds a single
    // quote, which would break a statement that took it in unescaped. With modify false and
    // nothing listed, the value is a new application.
    static PurchaseApplication Application(const char* number, const char* proposer)
    {
        return {{number, "清洁'用品", proposer, "保洁部", "", "", "2024-03-01", "", ""}, false, {}};
    }
    // Takes the id of the application, such as A1, not its number SQ1. The eleven values follow
    // the column order of ListedLine.
    static PurchaseLine Line(const char* application, const char* code, const char* amount, const char* provider)
    {
        return {{code, "", amount, "", "", provider, "", "", "", "", ""}, application, false, {}};
    }
    // The application of the number and the line of the code, as the form's lists read them.
    static std::vector<CString> Listed(const CString& sql)
    {
        // Without a match the result is an empty vector, not a row of empty strings.
        CAdoRows rows;
        CAdoUtil::ReadRows(sql, rows);
        return rows.empty() ? std::vector<CString>() : rows[0];
    }
    static std::vector<CString> ListedApplication(const char* number)
    {
        return Listed(FormatQuoted("SELECT APPLYNUMBER,SUBJECT,PROPOSER,DEPARTMENT,TELEPHONE,REASON,APPLYDATE,"
                                   "BESPEAKDATE,DEALDATE FROM STOCKAPPLY WHERE APPLYNUMBER = '%s'",
                                   number));
    }
    static std::vector<CString> ListedLine(const char* application, const char* code)
    {
        CString sql;
        sql.Format("SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,PROVIDER,REMARK,ISPASS,LEADERIDEA,TASTER,EXAMINEDATE "
                   "FROM STOCKAPPLYCONTENT WHERE PID = '%s' AND CODENAME = '%s'",
                   application, code);
        return Listed(sql);
    }
};

TEST_F(PurchaseWritesTest, ApplicationsAreAddedChangedAndRefusedWithTheirReasons)
{
    EXPECT_FALSE(SavePurchaseApplication(Application("SQ3", "孙七")));
    PurchaseApplication renamed = Application("SQ4", "王五");
    renamed.modify = true;
    // The listed row is SQ1 while the values say SQ4, so this save renumbers the application.
    renamed.listed = ListedApplication("SQ1");
    EXPECT_FALSE(SavePurchaseApplication(renamed));
    // Kept under its own number, a changed application is not taken by itself.
    renamed.listed = ListedApplication("SQ4");
    // The row is now stored as SQ4 and is saved as SQ4 again. The check for a taken number has to
    // leave out the row being changed, or this save would be refused.
    EXPECT_FALSE(SavePurchaseApplication(renamed));
    const std::vector<std::string> saved = Applications();
    EXPECT_EQ(saved,
              (std::vector<std::string>{"SQ2||赵六|", "SQ3|清洁'用品|孙七|保洁部", "SQ4|清洁'用品|王五|保洁部"}));

    struct Case {
        PurchaseApplication application;
        const char* text;
    };
    // Still lists SQ4, which is current, so the number SQ2 held by the other application is the
    // one reason to refuse it.
    PurchaseApplication takenByAnother = renamed;
    takenByAnother.values[0] = "SQ2";
    const Case cases[] = {
        {Application("", "孙七"), "对不起，申请单号不能为空。"},
        {Application("SQ5", ""), "对不起，申请人不能为空。"},
        {Application("SQ2", "孙七"), "对不起，该申请号已经存在，请重新输入新的申请号。"},
        {takenByAnother, "对不起，该申请号已经存在，请重新输入新的申请号。"},
    };
    for (const Case& c : cases) {
        const Notice notice = SavePurchaseApplication(c.application);
        EXPECT_EQ(notice.text, CString(c.text));
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
    }
    // Compared after all four refusals, so a write by one of them would show here.
    EXPECT_EQ(Applications(), saved);
}

TEST_F(PurchaseWritesTest, LinesAreAddedChangedAndRefusedWithTheirReasons)
{
    // B02 is already listed in A2 but not in A1, so a code has to be unique within its
    // application, not across them.
    EXPECT_FALSE(SavePurchaseLine(Line("A1", "B02", "3", "五金店")));
    PurchaseLine changed = Line("A2", "C03", "7", "五金店");
    changed.modify = true;
    // The code changes along with the amount and provider, so the old line can be found by its
    // listed values but not by the new code.
    changed.listed = ListedLine("A2", "B02");
    EXPECT_FALSE(SavePurchaseLine(changed));
    const std::vector<std::string> saved = Lines();
    EXPECT_EQ(saved, (std::vector<std::string>{"SQ1|A01|2|供货商", "SQ1|B02|3|五金店", "SQ2|A01|1|供货商",
                                               "SQ2|C03|7|五金店"}));

    struct Case {
        PurchaseLine line;
        const char* text;
    };
    // D04 is new to A1, which leaves the empty field as the reason in the first two cases. In the
    // third, A01 is refused although its provider differs from the listed one: the code alone
    // decides.
    const Case cases[] = {
        {Line("A1", "D04", "", "五金店"), "对不起，数量不能为空。"},
        {Line("A1", "D04", "1", ""), "对不起，供应商不能为空。"},
        {Line("A2", "A01", "1", "五金店"), "对不起，该物品已经申请，请核对。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavePurchaseLine(c.line).text, CString(c.text));
    EXPECT_EQ(Lines(), saved);
}

TEST_F(PurchaseWritesTest, DeletionsTakeTheListedRowsOrNothing)
{
    // A01 is listed in both applications; the line in SQ1 must stay because the deletion is bound
    // to A2.
    EXPECT_FALSE(DeletePurchaseLines("A2", {ListedLine("A2", "A01")}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"SQ1|A01|2|供货商", "SQ2|B02|5|供货商"}));
    EXPECT_FALSE(DeletePurchaseApplications({ListedApplication("SQ2")}));
    EXPECT_EQ(Applications(), std::vector<std::string>{"SQ1||王五|"});
    // L2 still belonged to SQ2 and has to go with it, while the line of SQ1 is untouched.
    EXPECT_EQ(Lines(), std::vector<std::string>{"SQ1|A01|2|供货商"});

    // Fails the deletion of the application row itself, so the lines must still be there whatever
    // was done to them before that point.
    Run("create trigger refuse before delete on stockapply begin select raise(abort, 'refused'); end");
    const Notice notice = DeletePurchaseApplications({ListedApplication("SQ1")});
    // A find from position 0 that answers 0 is a prefix test. The text after the first line comes
    // from the failed statement and is not compared.
    EXPECT_EQ(notice.text.toStdString().rfind("删除失败！\n", 0), 0u) << notice.text.toStdString();
    EXPECT_EQ(Lines(), std::vector<std::string>{"SQ1|A01|2|供货商"});
}

// A refused statement keeps nothing of the save.
TEST_F(PurchaseWritesTest, ARefusedSaveKeepsTheListedRows)
{
    // The changed line is expected to fail on the insert trigger, so changing a line involves
    // inserting a row. The old B02 row must be back afterwards.
    Run("create trigger refuse before insert on stockapplycontent begin select raise(abort, 'refused'); end;"
        "create trigger refuse_apply before update on stockapply begin select raise(abort, 'refused'); end");
    PurchaseLine changed = Line("A2", "C03", "7", "五金店");
    changed.modify = true;
    changed.listed = ListedLine("A2", "B02");
    PurchaseApplication renamed = Application("SQ4", "王五");
    renamed.modify = true;
    renamed.listed = ListedApplication("SQ1");
    // Both saves run while the braced list is built, before the first check.
    for (const Notice& notice : {SavePurchaseLine(changed), SavePurchaseApplication(renamed)})
        EXPECT_EQ(notice.text.toStdString().rfind("保存失败！\n", 0), 0u) << notice.text.toStdString();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"SQ1|A01|2|供货商", "SQ2|A01|1|供货商", "SQ2|B02|5|供货商"}));
    EXPECT_EQ(Applications(), (std::vector<std::string>{"SQ1||王五|", "SQ2||赵六|"}));
}

// Another desk changed what the form listed: each write is refused naming the
// row and keeps nothing, the other desk's change stays.
TEST_F(PurchaseWritesTest, AnApplicationOrLineChangedMeanwhileIsRefusedKeepingNothing)
{
    // Both listed rows are read before the cases run and are never refreshed, which makes them
    // stale once a case has changed the table.
    PurchaseApplication application = Application("SQ4", "王五");
    application.modify = true;
    application.listed = ListedApplication("SQ1");
    PurchaseLine line = Line("A2", "C03", "7", "五金店");
    line.modify = true;
    line.listed = ListedLine("A2", "B02");
    struct Case {
        const char* meanwhile;
        // Held as a function so that the write runs after the statement of its case.
        std::function<Notice()> write;
        const char* refusal;
    };
    // The cases share one database and build on each other: by the second, A1 has both a new
    // subject and a new number. The refusals name the row as it was listed, SQ1 and B02, not the
    // wanted SQ4 and C03.
    const Case cases[] = {
        {"update stockapply set subject = '别人的' where id = 'A1'",
         [&] { return SavePurchaseApplication(application); }, "保存失败！\n申请单“SQ1”"},
        {"update stockapply set applynumber = 'SQ9' where id = 'A1'",
         [&] { return DeletePurchaseApplications({application.listed}); }, "删除失败！\n申请单“SQ1”"},
        {"update stockapplycontent set amount = '9' where id = 'L2'", [&] { return SavePurchaseLine(line); },
         "保存失败！\n物品“B02”"},
        {"delete from stockapplycontent where id = 'L2'", [&] { return DeletePurchaseLines("A2", {line.listed}); },
         "删除失败！\n物品“B02”"},
    };
    for (const Case& c : cases) {
        Run(c.meanwhile);
        // Taken after the other desk's statement, so that its change belongs to the state that
        // must survive.
        const std::vector<std::string> applications = Applications();
        const std::vector<std::string> lines = Lines();
        const Notice notice = c.write();
        EXPECT_EQ(notice.text.toStdString().rfind(c.refusal, 0), 0u) << notice.text.toStdString();
        EXPECT_NE(notice.text.Find("已经被修改或删除"), -1) << notice.text.toStdString();
        EXPECT_EQ(Applications(), applications) << c.meanwhile;
        EXPECT_EQ(Lines(), lines) << c.meanwhile;
    }
}

}  // namespace purchase_writes_test
