/*
 * Checks how stock-in and stock-out documents and their lines are saved and removed, and that the
 * stock ledger moves with them or not at all. The same functions serve both registers;
 * kStockInWrites or kStockOutWrites selects which one a call works on. A test passes a header or
 * line, with the listed row and id when it changes an existing one, then compares the notice and
 * the tables folded into strings. Steps in a table often share one database, so an expected state
 * includes what the earlier steps did.
 */
#include "estatecore/stockstaff/StockDocumentWrites.h"

#include "estatecore/core/tests/AccountSetFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace stock_document_writes_test {

// The messages are spelled out in full, so a change to the wording fails the tests that expect it.
const char kTaken[] = "对不起，该单据号已经存在，请重新输入新的单据号。";
const char kTooLow[] = "你的库存数量小于你要提取的数量，请核对！";
const char kNotInStock[] = "删除该条目可能使库存数目与现实不符，请核对！";
const char kNoNumber[] = "对不起，单据号不能为空，请输入你要添加的单据号。";
const char kNoBuyer[] = "对不起，采购员不能为空。";
const char kNoProvider[] = "对不起，供应商不能为空。";
const char kListedAlready[] = "对不起，该物品已经入库，请核对。";
const char kIssuedAlready[] = "对不起，该物品已经登记出库，请核对。";

// The seeded documents and lines below as the registers' lists read them, in
// the order of the register's header or line columns.
const std::vector<CString> kD1 = {"R-001", "主仓库", "李四", "王五", ""};
const std::vector<CString> kD2 = {"R-002", "二仓", "李四", "王五", ""};
// The empty strings match columns the seed leaves unset, so an unset column must compare equal to
// an empty listed value.
const std::vector<CString> kX1 = {"C-001", "主仓库", "赵六", "", "", "", ""};
const std::vector<CString> kX2 = {"C-002", "主仓库", "赵六", "", "", "", ""};
const std::vector<CString> kL1 = {"A01", "扫帚", "10", "", "", "某厂", ""};
const std::vector<CString> kL2 = {"B02", "水管", "5", "", "", "某厂", ""};
// Stock-out lines carry the code last and the amount second, while stock-in lines start with the
// code and have the amount third.
const std::vector<CString> kE1 = {"扫帚", "4", "12.5", "", "", "A01"};
const std::vector<CString> kE2 = {"水管", "1", "3", "", "", "B02"};

// Takes the number the document was listed under and returns the whole text, which the test
// compares exactly.
CString DocumentChanged(const char* number)
{
    return CString("保存失败！\n单据“") + number +
           "”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有生效，请重新查询。";
}

// Stock-in R-001 (D1, 主仓库) holds 10 of A01 (all in stock) and 5 of B02 (3
// of them issued); R-002 (D2, 二仓) holds 6 of A01. Stock-out C-001 (X1,
// 主仓库) issued 4 of A01, C-002 (X2, 主仓库) 1 of B02.
class StockDocumentWritesTest : public AccountSetFixture {
protected:
    // The stock amounts are set directly and do not follow from the lines: A01 shows 10 in 主仓库
    // although E1 has issued 4. Expected amounts are therefore these starting values plus or minus
    // what a test moves.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Run("insert into entermaterial (id, pid, docnumber, depot, buyer, depotruler) values "
            "('D1', '0', 'R-001', '主仓库', '李四', '王五'), ('D2', '0', 'R-002', '二仓', '李四', '王五');"
            "insert into entercontent (id, pid, codename, name, amount, provider) values "
            "('L1', 'D1', 'A01', '扫帚', '10', '某厂'), ('L2', 'D1', 'B02', '水管', '5', '某厂'), "
            "('L3', 'D2', 'A01', '扫帚', '6', '某厂');"
            "insert into exportmaterial (id, pid, docnumber, depot, person) values "
            "('X1', '0', 'C-001', '主仓库', '赵六'), ('X2', '0', 'C-002', '主仓库', '赵六');"
            "insert into exportcontent (id, pid, codename, name, amount, unitprice) values "
            "('E1', 'X1', 'A01', '扫帚', '4', '12.5'), ('E2', 'X2', 'B02', '水管', '1', '3');"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values "
            "('S1', '0', 'A01', '主仓库', 10), ('S2', '0', 'B02', '主仓库', 2), ('S3', '0', 'A01', '二仓', 6)");
    }
    // Reads a single value; the callers fold a table into it with group_concat. An empty table
    // folds to NULL, which is expected to read as an empty string.
    static std::string Rows(const std::string& sql) { return Value(CString(sql)).toStdString(); }
    // Rows that have dropped to zero stay visible, as in A01@二仓=0. The ordered inner select keeps
    // the string the same whatever order the rows were written in.
    static std::string Stock()
    {
        return Rows("select group_concat(codename || '@' || depot || '=' || stockamount, ' ') from "
                    "(select * from stockinfo order by codename, depot)");
    }
    // Needs a table with a buyer column, which the seed fills for entermaterial; Books reads the
    // numbers of exportmaterial with a query of its own.
    static std::string Documents(const char* table)
    {
        return Rows(std::string("select group_concat(docnumber || '@' || depot || ':' || ifnull(buyer, ''), ' ') "
                                "from (select * from ") +
                    table + " order by docnumber)");
    }
    // Prefixes each line with the id of its document, so D1:A01:10 is the line of R-001.
    static std::string Lines(const char* table)
    {
        return Rows(std::string("select group_concat(pid || ':' || codename || ':' || amount, ' ') from "
                                "(select * from ") +
                    table + " order by pid, codename)");
    }
    // Everything the stock documents hold.
    static std::string Books()
    {
        // Covers numbers, depots, buyers, amounts and stock. Fields such as depotruler, person,
        // provider and remark are not part of it, so a test that depends on them must read them
        // itself.
        return Documents("entermaterial") + " | " + Lines("entercontent") + " | " + Lines("exportcontent") + " | " +
               Rows("select group_concat(docnumber, ' ') from (select docnumber from exportmaterial order by "
                    "docnumber)") +
               " | " + Stock();
    }
    // The values follow the order of kD1. The last three members mark a new document: not a
    // change, nothing listed, no id.
    static StockHeader Header(const char* number, const char* depot, const char* buyer)
    {
        return {{number, depot, buyer, "王五", "2026-03-07"}, false, {}, ""};
    }
    // Sets the three members that only make sense together: the change flag, the row as the list
    // showed it and the id of the stored document. The header is taken by value, so the caller's
    // stays a new one.
    static StockHeader Changed(StockHeader header, const std::vector<CString>& listed, const char* id)
    {
        header.modify = true;
        header.listed = listed;
        header.documentId = id;
        return header;
    }
    // Books into document D1 and 主仓库. The provider can be overridden with an empty string to reach
    // the refusal for a missing one.
    static StockLine EnterLine(const char* code, const char* amount, const char* provider = "某厂")
    {
        return {{code, "物品", amount, "2", "", provider, ""}, "D1", "主仓库", false, {}, ""};
    }
    // The unit price is fixed at 3, so two lines with the same code count as the same goods at the
    // same price.
    static StockLine ExportLine(const char* code, const char* amount, const char* document = "X1")
    {
        return {{"物品", amount, "3", "", "", code}, document, "主仓库", false, {}, ""};
    }
    // The line counterpart of the header version above; here the id is that of the line, such as
    // L1.
    static StockLine Changed(StockLine line, const std::vector<CString>& listed, const char* id)
    {
        line.modify = true;
        line.listed = listed;
        line.lineId = id;
        return line;
    }
};

TEST_F(StockDocumentWritesTest, HeadersAreSavedUnderUniqueNumbersAndMoveTheLinesWithTheirDepot)
{
    struct Step {
        StockHeader header;
        const char* text;  // the refusal; nullptr when saved
        const char* documents;
        const char* stock;
    };
    // R-002 moves from 二仓 to 主仓库 with its 6 of A01, so 6 becomes 0 and 10 becomes 16. The last
    // step would move R-001 the other way: 16 covers its 10 of A01, but the 2 of B02 do not cover
    // its 5, so the whole save is undone.
    const Step steps[] = {
        {Header("R-003", "主仓库", "孙'七"), nullptr, "R-001@主仓库:李四 R-002@二仓:李四 R-003@主仓库:孙'七",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2"},
        {Header("R-001", "二仓", "孙七"), kTaken, "R-001@主仓库:李四 R-002@二仓:李四 R-003@主仓库:孙'七",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2"},
        {Header("", "二仓", "孙七"), kNoNumber, "R-001@主仓库:李四 R-002@二仓:李四 R-003@主仓库:孙'七",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2"},
        {Header("R-004", "二仓", ""), kNoBuyer, "R-001@主仓库:李四 R-002@二仓:李四 R-003@主仓库:孙'七",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2"},
        // Kept under its own number, a changed document is not taken by itself.
        {Changed(Header("R-002", "主仓库", "周八"), kD2, "D2"), nullptr,
         "R-001@主仓库:李四 R-002@主仓库:周八 R-003@主仓库:孙'七", "A01@二仓=0 A01@主仓库=16 B02@主仓库=2"},
        {Changed(Header("R-003", "主仓库", "李四"), kD1, "D1"), kTaken,
         "R-001@主仓库:李四 R-002@主仓库:周八 R-003@主仓库:孙'七", "A01@二仓=0 A01@主仓库=16 B02@主仓库=2"},
        // 主仓库 cannot give back the 5 of B02: A01's move is undone too.
        {Changed(Header("R-005", "二仓", "李四"), kD1, "D1"), kTooLow,
         "R-001@主仓库:李四 R-002@主仓库:周八 R-003@主仓库:孙'七", "A01@二仓=0 A01@主仓库=16 B02@主仓库=2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.header.values[0].toStdString()) + " " + step.documents);
        // A successful save returns a notice with empty text, which is why a null text in the step
        // is compared as an empty string.
        const Notice notice = SaveStockHeader(kStockInWrites, step.header);
        EXPECT_EQ(notice.text, CString(step.text ? step.text : ""));
        EXPECT_EQ(Documents("entermaterial"), step.documents);
        EXPECT_EQ(Stock(), step.stock);
    }
}

TEST_F(StockDocumentWritesTest, LinesBookTheirAmountOrAreRefusedWithNothingMoved)
{
    struct Step {
        // A reference to the register's description, so stock-in and stock-out steps can alternate
        // over the same stock.
        const StockRegisterWrites& writes;
        StockLine line;
        const char* text;  // the refusal; nullptr when saved
        const char* lines;
        const char* stock;
    };
    // Changing a line undoes its old amount and books the new one. For A01 in stock-in that is 10
    // - 10 + 4 = 4; for the issued A01 at the end it is 4 + 4 - 1 = 7. The repeated issue of B02
    // meets an empty stock as well as an existing line, and the expected text shows that the
    // repeat is checked first.
    const Step steps[] = {
        {kStockInWrites, EnterLine("C03", "3"), nullptr, "D1:A01:10 D1:B02:5 D1:C03:3 D2:A01:6",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2 C03@主仓库=3"},
        {kStockInWrites, EnterLine("A01", "3"), kListedAlready, "D1:A01:10 D1:B02:5 D1:C03:3 D2:A01:6",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2 C03@主仓库=3"},
        {kStockInWrites, EnterLine("C04", "2.5"), "对不起，数量请输入正整数。", "D1:A01:10 D1:B02:5 D1:C03:3 D2:A01:6",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2 C03@主仓库=3"},
        {kStockInWrites, EnterLine("C04", "2", ""), kNoProvider, "D1:A01:10 D1:B02:5 D1:C03:3 D2:A01:6",
         "A01@二仓=6 A01@主仓库=10 B02@主仓库=2 C03@主仓库=3"},
        // The old amount goes back first, so that all 10 could become 4.
        {kStockInWrites, Changed(EnterLine("A01", "4"), kL1, "L1"), nullptr, "D1:A01:4 D1:B02:5 D1:C03:3 D2:A01:6",
         "A01@二仓=6 A01@主仓库=4 B02@主仓库=2 C03@主仓库=3"},
        // Changed into goods the document lists already.
        {kStockInWrites, Changed(EnterLine("B02", "4"), kL1, "L1"), kListedAlready,
         "D1:A01:4 D1:B02:5 D1:C03:3 D2:A01:6", "A01@二仓=6 A01@主仓库=4 B02@主仓库=2 C03@主仓库=3"},
        // Only 2 of B02's 5 are still in stock.
        {kStockInWrites, Changed(EnterLine("B02", "1"), kL2, "L2"), kTooLow, "D1:A01:4 D1:B02:5 D1:C03:3 D2:A01:6",
         "A01@二仓=6 A01@主仓库=4 B02@主仓库=2 C03@主仓库=3"},
        // Another desk removed the line: its amount is not given back twice.
        {kStockInWrites, Changed(EnterLine("C03", "1"), {"C03", "物品", "3", "2", "", "某厂", ""}, "L9"),
         StockLedger::kLineChangedMeanwhile, "D1:A01:4 D1:B02:5 D1:C03:3 D2:A01:6",
         "A01@二仓=6 A01@主仓库=4 B02@主仓库=2 C03@主仓库=3"},
        {kStockOutWrites, ExportLine("B02", "3"), kTooLow, "X1:A01:4 X2:B02:1",
         "A01@二仓=6 A01@主仓库=4 B02@主仓库=2 C03@主仓库=3"},
        {kStockOutWrites, ExportLine("B02", "2"), nullptr, "X1:A01:4 X1:B02:2 X2:B02:1",
         "A01@二仓=6 A01@主仓库=4 B02@主仓库=0 C03@主仓库=3"},
        // The same goods at the same price are issued once per document.
        {kStockOutWrites, ExportLine("B02", "1"), kIssuedAlready, "X1:A01:4 X1:B02:2 X2:B02:1",
         "A01@二仓=6 A01@主仓库=4 B02@主仓库=0 C03@主仓库=3"},
        {kStockOutWrites, Changed(ExportLine("A01", "1", "X1"), kE1, "E1"), nullptr, "X1:A01:1 X1:B02:2 X2:B02:1",
         "A01@二仓=6 A01@主仓库=7 B02@主仓库=0 C03@主仓库=3"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.writes.lineTable) + " " + step.lines + " " + step.stock);
        const Notice notice = SaveStockLine(step.writes, step.line);
        EXPECT_EQ(notice.text, CString(step.text ? step.text : ""));
        // Reads the line table of the step's own register, while the stock below is common to
        // both.
        EXPECT_EQ(Lines(step.writes.lineTable), step.lines);
        EXPECT_EQ(Stock(), step.stock);
    }
}

// The line form run from the menu, with no document selected since the start.
TEST_F(StockDocumentWritesTest, ALineUnderNoDocumentIsRefusedWithNothingMoved)
{
    struct Case {
        const StockRegisterWrites& writes;
        StockLine line;
        const char* text;
    };
    // Both lines would be acceptable under a document: C03 is new and 1 of A01 is in stock. The
    // missing document is thus the one reason for the refusal.
    const Case cases[] = {
        {kStockInWrites, EnterLine("C03", "3"), "请选择或新建入库项目，再填充入库详单！"},
        {kStockOutWrites, ExportLine("A01", "1"), "请选择或新建出库项目，再填充出库详单！"},
    };
    const std::string books = Books();
    for (const Case& c : cases) {
        StockLine line = c.line;
        // The document id and the depot are both emptied, as the form has neither until a document
        // is selected.
        line.documentId = line.depot = "";
        EXPECT_EQ(SaveStockLine(c.writes, line).text, CString(c.text));
    }
    EXPECT_EQ(Books(), books);
}

TEST_F(StockDocumentWritesTest, AFailedWriteKeepsNothing)
{
    // The insert trigger stops the new line and the changed one alike, so a changed line is
    // written by an insert too. The other trigger stops the header update.
    Run("create trigger refuse_line before insert on entercontent begin select raise(abort, 'refused'); end;"
        "create trigger refuse_header before update on entermaterial begin select raise(abort, 'refused'); end");
    const std::string books = Books();
    // All three writes run while the array is built. The changed line has 10 of A01 to take back
    // and the header moves 6 of A01 to another depot, so stock left behind by either would show in
    // the books.
    const Notice notices[] = {
        SaveStockLine(kStockInWrites, Changed(EnterLine("A01", "4"), kL1, "L1")),
        SaveStockLine(kStockInWrites, EnterLine("C03", "3")),
        SaveStockHeader(kStockInWrites, Changed(Header("R-002", "主仓库", "李四"), kD2, "D2")),
    };
    for (const Notice& notice : notices) {
        EXPECT_EQ(notice.caption, CString("失败"));
        // The word comes from the trigger, which shows that the notice passes on the database's
        // own message.
        EXPECT_NE(notice.text.Find("refused"), -1) << notice.text.toStdString();
    }
    EXPECT_EQ(Books(), books);
}

// Another desk changed, renumbered or removed the document after this one
// listed it: a change of its header is refused and moves no stock.
TEST_F(StockDocumentWritesTest, ADocumentChangedMeanwhileIsNotSaved)
{
    // Each case adds to the ones before it.
    const char* const meanwhile[] = {
        "update entermaterial set depotruler = '钱七' where id = 'D2'",
        "update entermaterial set docnumber = 'R-009' where id = 'D2'",
        "update entermaterial set depot = '主仓库' where id = 'D2'",
        "delete from entermaterial where id = 'D2'",
    };
    // The same listed row is used each time and is never refreshed. The first statement alters
    // just depotruler, so the comparison has to cover more than number and depot.
    for (const char* statement : meanwhile) {
        SCOPED_TRACE(statement);
        Run(statement);
        const std::string books = Books();
        // The header asks for another depot, so a save that slipped through would move the 6 of
        // A01 and change the books.
        const Notice refusal = SaveStockHeader(kStockInWrites, Changed(Header("R-002", "主仓库", "周八"), kD2, "D2"));
        EXPECT_EQ(refusal.text, DocumentChanged("R-002"));
        EXPECT_EQ(Books(), books);
    }
}

// Another desk changed, renumbered or removed the document after this one
// listed it: it stays with its lines and their stock.
TEST_F(StockDocumentWritesTest, ADocumentGoneMeanwhileIsNotRemoved)
{
    struct Case {
        const StockRegisterWrites& writes;
        const char* meanwhile;
        std::vector<CString> listed;
    };
    // The last case deletes X1 but leaves its line E1 in the table. Removing the document must
    // then be refused without giving the 4 of A01 back to stock.
    const Case cases[] = {
        {kStockInWrites, "update entermaterial set docnumber = 'R-009' where id = 'D2'", kD2},
        {kStockInWrites, "update entermaterial set depotruler = '钱七' where id = 'D1'", kD1},
        {kStockOutWrites, "update exportmaterial set person = '钱七' where id = 'X2'", kX2},
        {kStockOutWrites, "delete from exportmaterial where id = 'X1'", kX1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        Run(c.meanwhile);
        const std::string books = Books();
        const StockRemoval removal = RemoveStockDocuments(c.writes, {c.listed});
        EXPECT_EQ(removal.notice.text, CString(StockLedger::kLineChangedMeanwhile));
        // Counts the documents actually removed, so it must be zero along with the refusal.
        EXPECT_EQ(removal.removed, 0u);
        EXPECT_EQ(Books(), books);
    }
}

// The stock-in register removes each document in a transaction of its own:
// R-002 stays removed when R-001's B02 is no longer in stock.
TEST_F(StockDocumentWritesTest, StockInDocumentsGoOneByOneUntilTheLedgerRefuses)
{
    const StockRemoval removal =
        RemoveStockDocuments(kStockInWrites, {kD2, kD1, {"R-003", "主仓库", "李四", "王五", ""}});
    // R-003 is not in the table, yet the notice is the one for R-001: the run ends at the first
    // refusal and never reaches it.
    EXPECT_EQ(removal.notice.text, CString(kNotInStock));
    EXPECT_EQ(removal.notice.caption, CString("警告"));
    EXPECT_EQ(removal.removed, 1u);
    EXPECT_EQ(Documents("entermaterial"), "R-001@主仓库:李四");
    EXPECT_EQ(Lines("entercontent"), "D1:A01:10 D1:B02:5");
    // R-002 took its 6 of A01 out of 二仓. R-001 could give back its 10 of A01 but not 5 of B02 from
    // a stock of 2, so its A01 stays at 10.
    EXPECT_EQ(Stock(), "A01@二仓=0 A01@主仓库=10 B02@主仓库=2");
}

// The stock-out register removes several documents in one transaction: when
// the second fails, the first and its stock stay too.
TEST_F(StockDocumentWritesTest, StockOutDocumentsGoAllOrNothing)
{
    // The condition lets C-001 be deleted and fails C-002, so the first document is already
    // handled when the error comes.
    Run("create trigger refuse before delete on exportmaterial when old.docnumber = 'C-002' begin "
        "select raise(abort, 'refused'); end");
    const std::string books = Books();
    const StockRemoval refused = RemoveStockDocuments(kStockOutWrites, {kX1, kX2});
    EXPECT_EQ(refused.notice.caption, CString("失败"));
    EXPECT_EQ(refused.removed, 0u);
    EXPECT_EQ(Books(), books);

    // The trigger is still in place but does not match C-001, so this removal succeeds and returns
    // the issued 4: 10 + 4 = 14.
    const StockRemoval removal = RemoveStockDocuments(kStockOutWrites, {kX1});
    EXPECT_FALSE(removal.notice) << removal.notice.text.toStdString();
    EXPECT_EQ(removal.removed, 1u);
    EXPECT_EQ(Lines("exportcontent"), "X2:B02:1");
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=14 B02@主仓库=2");
}

TEST_F(StockDocumentWritesTest, LinesGoWithTheirStockInTransactionsAsTheRegisterSays)
{
    // Stock-in, one by one: A01's line goes, B02's is refused and stays.
    const StockRemoval entered = RemoveStockLines(kStockInWrites, "主仓库", {{"L1", kL1}, {"L2", kL2}});
    EXPECT_EQ(entered.notice.text, CString(kNotInStock));
    EXPECT_EQ(entered.removed, 1u);
    EXPECT_EQ(Lines("entercontent"), "D1:B02:5 D2:A01:6");
    // Taking back A01 leaves 10 - 10 = 0. B02 would need 5 from a stock of 2.
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=0 B02@主仓库=2");

    // Stock-out, together: a line removed elsewhere keeps the other one and its stock.
    const StockRemoval issued = RemoveStockLines(kStockOutWrites, "主仓库", {{"E1", kE1}, {"E9", kE2}});
    EXPECT_EQ(issued.notice.text, CString(StockLedger::kLineChangedMeanwhile));
    // E1 matches its stored row and could have gone alone, but the missing E9 undoes it, so
    // nothing counts as removed.
    EXPECT_EQ(issued.removed, 0u);
    EXPECT_EQ(Lines("exportcontent"), "X1:A01:4 X2:B02:1");
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=0 B02@主仓库=2");

    const StockRemoval both = RemoveStockLines(kStockOutWrites, "主仓库", {{"E1", kE1}, {"E2", kE2}});
    EXPECT_FALSE(both.notice) << both.notice.text.toStdString();
    EXPECT_EQ(both.removed, 2u);
    EXPECT_EQ(Lines("exportcontent"), "");
    // Both issues return to stock: A01 goes from 0 to 4 and B02 from 2 to 3.
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=4 B02@主仓库=3");
}

// Another desk changed a line after this one listed it: changing or removing
// the line as listed is refused and moves no stock.
TEST_F(StockDocumentWritesTest, ALineChangedMeanwhileIsRefusedAndMovesNoStock)
{
    struct Case {
        const char* meanwhile;
        std::function<Notice()> write;
    };
    // The cases build on each other. The second lists A01 with amount 8, as the first case left
    // it, so the new code is the sole difference. Provider and remark have no bearing on stock,
    // yet a change to either must be refused as well.
    const Case cases[] = {
        {"update entercontent set amount = '8' where id = 'L1'",
         [] { return SaveStockLine(kStockInWrites, Changed(EnterLine("A01", "4"), kL1, "L1")); }},
        {"update entercontent set codename = 'C03' where id = 'L1'",
         [] {
             return RemoveStockLines(kStockInWrites, "主仓库", {{"L1", {"A01", "扫帚", "8", "", "", "某厂", ""}}})
                 .notice;
         }},
        {"update exportcontent set amount = '2' where id = 'E1'",
         [] {
             return RemoveStockLines(kStockOutWrites, "主仓库", {{"E1", kE1}}).notice;
         }},
        {"update entercontent set provider = '别厂' where id = 'L2'",
         [] {
             return RemoveStockLines(kStockInWrites, "主仓库", {{"L2", kL2}}).notice;
         }},
        {"update exportcontent set remark = '退回' where id = 'E2'",
         [] { return SaveStockLine(kStockOutWrites, Changed(ExportLine("B02", "1", "X2"), kE2, "E2")); }},
    };
    for (const Case& c : cases) {
        Run(c.meanwhile);
        // Read after the other desk's statement, so the comparison looks only at what the refused
        // write did.
        const std::string books = Books();
        EXPECT_EQ(c.write().text, CString(StockLedger::kLineChangedMeanwhile)) << c.meanwhile;
        EXPECT_EQ(Books(), books) << c.meanwhile;
    }
}

}  // namespace stock_document_writes_test
