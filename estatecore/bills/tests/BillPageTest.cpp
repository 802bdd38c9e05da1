/*
 * Prints bills into a PDF and checks what stands on the pages and where. PrintList drives the
 * dialog through the print button and then has the PDF read back into m_words, a list of words
 * with page and position in millimetres; Find and Band pick words from it by text or by area.
 * Numbering and frame settings must be in the database before PrintList runs, because they shape
 * the printed pages. Some tests also look at the tables afterwards, to see what printing marked or
 * left alone.
 */
#include "BillFixture.h"

#include "estatecore/bills/BillMerge.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace bill_page_test {

enum : int { PRINT = 3138 };

// A word of a printed page, in millimetres from the page's top left corner.
struct Word {
    int page;
    double x;
    double y;
    std::string text;
};

// The compatibility form of a text: the font's radicals and full-width signs
// read back as the characters they stand for.
std::string Plain(const QString& text)
{
    // The normal form has no mapping for these two signs of the radicals supplement, so they are
    // replaced by hand. It also changes signs such as "￥" and "：", which is why expected texts
    // must go through Plain as well before they are compared.
    QString plain = text.normalized(QString::NormalizationForm_KC);
    plain.replace(QString("⻆"), QString("角")).replace(QString("⺠"), QString("民"));
    return plain.toStdString();
}

// The words of the PDF with their places, as poppler reads them.
std::vector<Word> ReadWords(const std::string& pdf)
{
    QProcess reader;
    // With -bbox the tool writes one tag per page and per word, and "-" sends the result to
    // standard output. If it cannot run, the output is empty and so is the list of words; the wait
    // ends after 60 seconds.
    reader.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    reader.waitForFinished(60000);
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    std::vector<Word> words;
    int page = 0;
    // Matches either the start of a page, which fills group 1, or a word with its left edge, top
    // edge and text in groups 2 to 4. Both come in document order, so a word belongs to the page
    // tag seen last.
    const QRegularExpression pattern(
        R"re((<page )|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto match = pattern.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        // A PDF point is 1/72 inch and an inch is 25.4 mm, so a word at 283.5 points stands at
        // about 100 mm.
        constexpr double kPointsPerMm = 72.0 / 25.4;
        words.push_back({page, m.captured(2).toDouble() / kPointsPerMm, m.captured(3).toDouble() / kPointsPerMm,
                         Plain(m.captured(4))});
    }
    return words;
}

class BillPageTest : public BillFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the folder and the database used below belong to the fixture.
        BillFixture::SetUp();
        m_pdf = (m_folder / "bill.pdf").string();
        seam.printFile = m_pdf;
        Run("update config set va = '花园物业' where name = 'PropName'");
    }
    // The first word with the text (on the page, when given).
    const Word* Find(const std::string& text, int page = 0) const
    {
        // Page 0 stands for any page, as pages count from 1. The text must equal a whole word, not
        // a part of one. The pointer leads into m_words and is void once another print fills that
        // list again.
        for (const Word& word : m_words) {
            if (word.text == Plain(QString::fromStdString(text)) && (page == 0 || word.page == page))
                return &word;
        }
        return nullptr;
    }
    void PrintList(const CString& query, int mode)
    {
        Drive(query, mode, [&](CShowPrintDlg& dialog) {
            // The printer dialog opens while the click is handled, so its answer is set before.
            seam.AnswerPrintDialog(TRUE);
            Click(dialog, PRINT);
        });
        // Read only after Drive has returned, when printing is over.
        m_words = ReadWords(m_pdf);
    }
    std::string m_pdf;
    std::vector<Word> m_words;
};

// The words of a page within a band of rows, left to right.
std::vector<std::string> Band(const std::vector<Word>& words, int page, double top, double bottom, double left,
                              double right)
{
    std::vector<Word> inside;
    for (const Word& word : words) {
        // The limits are inclusive and are held against a word's top left corner, not its full
        // extent.
        if (word.page == page && word.y >= top && word.y <= bottom && word.x >= left && word.x <= right)
            inside.push_back(word);
    }
    // Poppler's order need not be that of the cells, so the words are sorted by their left edge.
    std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
    std::vector<std::string> texts;
    for (const Word& word : inside)
        texts.push_back(word.text);
    return texts;
}

std::vector<std::string> PlainTexts(const std::vector<std::string>& texts)
{
    std::vector<std::string> plain;
    for (const std::string& text : texts)
        plain.push_back(Plain(QString::fromStdString(text)));
    return plain;
}

// Takes the page of the last word, so an empty page at the end would not be counted.
int Pages(const std::vector<Word>& words)
{
    return words.empty() ? 0 : words.back().page;
}

TEST_F(BillPageTest, ReceiptFormPlacesValuesInItsCellsAndTheTotalInCapitals)
{
    // Prefix A, running number 7, three digits, step 1: the sections become A007, A008 and A009,
    // one to a page.
    SetNumbering("A", "7", "3", "1");
    PrintList(ChargeQuery(Collection()), kReceiptMode);
    ASSERT_EQ(Pages(m_words), 3);  // numbered sections are bills of their own
    const Word* room = Find("3-1-0101");
    ASSERT_TRUE(room);
    // The page's origin: the room number stands at 12 mm + the width of "客户编号: ", 14 mm.
    const Word* label = Find("收款收据");
    ASSERT_TRUE(label);
    // The origin is worked back from two words of known place, the title at 90 mm across and the
    // room number at 14 mm down. Holding words of pages 2 and 3 against it also checks that the
    // pages share one layout.
    const double left = label->x - 90.0, top = room->y - 14.0;
    EXPECT_GT(room->x - left, 12.0 + 8.0);
    struct Place {
        const char* text;
        int page;
        double x, y;  // millimetres from the origin
    };
    const Place places[] = {
        {"收款收据", 2, 90, 5},  {"花园物业", 1, 10, 7},  {"张三", 2, 0, 14},
        {"NO:", 1, 0, 77},       {"NO:", 2, 0, 77},       {"NO:", 3, 0, 77},
        {"填票人：", 3, 12, 77}, {"收款人：", 3, 52, 77}, {"单位名称（盖章）：", 3, 100, 77},
    };
    for (const Place& p : places) {
        const Word* word = Find(p.text, p.page);
        ASSERT_TRUE(word) << p.text;
        // An x of 0 in the table means that only the height is checked.
        if (p.x > 0) {
            EXPECT_NEAR(word->x - left, p.x, 0.6) << p.text;
        }
        EXPECT_NEAR(word->y - top, p.y, 1.2) << p.text;
    }
    // The bill number follows the seal's words.
    const Word* seal = Find("单位名称（盖章）：", 1);
    ASSERT_TRUE(seal);
    EXPECT_NEAR(seal->x - left, 100, 0.6);
    EXPECT_GT(Find("NO:", 1)->x - seal->x, 32 + 20);
    // Four lines, 9 mm apart, each amount in the digit cells.
    std::vector<double> lines;
    for (const Word& word : m_words) {
        if (word.page == 1 && word.text == Plain("物业管理费"))
            lines.push_back(word.y - top);
    }
    ASSERT_EQ(lines.size(), 4u);
    for (size_t n = 1; n < lines.size(); ++n)
        EXPECT_NEAR(lines[n] - lines[n - 1], 9.0, 0.2);
    // The cells take one digit each down to the second decimal, so 100 prints as 1 0 0 0 0 behind
    // the currency sign.
    EXPECT_EQ(Band(m_words, 1, lines[0] + top - 1, lines[0] + top + 2, left + 108, left + 144),
              PlainTexts({"￥", "1", "0", "0", "0", "0"}));
    // The bill's paid total, 500.5, in figures and in capitals before the unit words.
    const Word* rmb = nullptr;
    // Compared by its beginning, because the word may run on into the text that follows it.
    for (const Word& word : m_words) {
        if (word.page == 1 && word.text.rfind(Plain("人民币"), 0) == 0)
            rmb = &word;
    }
    ASSERT_TRUE(rmb);
    EXPECT_EQ(Band(m_words, 1, rmb->y - 1.5, rmb->y + 1.5, left + 108, left + 144),
              PlainTexts({"￥", "5", "0", "0", "5", "0"}));
    // The cells run from 拾万 down to 分. Places before the first digit are crossed out, later zeros
    // are written as 零: 500.50 gives three crosses, then 伍佰零拾零元伍角零分. The page's own lines come to
    // 400, so this is the total of the bill, not of the section.
    EXPECT_EQ(
        Band(m_words, 1, rmb->y - 1.5, rmb->y + 1.5, left + 20, left + 100),
        PlainTexts({"╳", "拾", "╳", "万", "╳", "仟", "伍", "佰", "零", "拾", "零", "元", "伍", "角", "零", "分"}));
    // 500.50 has two fives in the figures; the leftmost is the hundreds digit.
    const Word* digit = nullptr;
    for (const Word& word : m_words) {
        if (word.page == 1 && word.text == "5" && std::abs(word.y - rmb->y) < 1.5 && (!digit || word.x < digit->x))
            digit = &word;
    }
    ASSERT_TRUE(digit);
    // The 0.6 mm moves the measure from the digit's left edge to about its middle.
    EXPECT_NEAR(digit->x - left + 0.6, 124.7, 1.0);  // the 百 cell, centred on 124.7 mm
}

TEST_F(BillPageTest, UnnumberedSectionsOfOneBillContinueOnTheNextPage)
{
    std::vector<ChargeRow> rows = Collection();
    // 61 GBK bytes: the first piece stops before the character that would make 49.
    const std::string remark = "A" + [] {
        std::string text;
        for (int n = 0; n < 30; ++n)
            text += "费";
        return text;
    }();
    rows[0].description = remark.c_str();
    // Printing without numbers asks for confirmation first, so an answer must be ready.
    seam.AnswerMessageBox(IDOK);
    PrintList(ChargeQuery(rows), kReceiptMode);
    // The first room's five lines take two pages, the second room's bill takes one.
    ASSERT_EQ(Pages(m_words), 2 + 1);
    EXPECT_FALSE(Find("NO:"));
    // The header again on the second page, the footer only there.
    EXPECT_TRUE(Find("张三", 2));
    // 伍 occurs in the capitals of 500.50, so it tells where the footer was printed.
    EXPECT_TRUE(Find("伍", 2));
    EXPECT_FALSE(Find("伍", 1));
    const Word* first = Find(remark.substr(0, 1 + 23 * 3), 2);
    const Word* rest = Find(remark.substr(1 + 23 * 3), 2);
    ASSERT_TRUE(first);
    ASSERT_TRUE(rest);
    // The second piece starts at the same left edge, a line lower.
    EXPECT_NEAR(rest->x, first->x, 0.1);
    EXPECT_GT(rest->y, first->y + 1.5);
}

// Printing a bill marks the charge rows of its room and time printed, no other room's.
TEST_F(BillPageTest, PrintedBillsMarkTheirRowsPrinted)
{
    // P9 shares the charge time with P1 but not the room, so marking by time alone would show
    // here.
    SetNumbering("A", "7", "3", "1");
    Run("insert into propertyfee (id, roomid, chargetime) values ('P1', 'A01-3-1-0101', '2024-05-06 09:30:00');"
        "insert into propertyfee (id, roomid, chargetime) values ('P9', 'A01-3-1-0201', '2024-05-06 09:30:00')");
    PrintList(ChargeQuery({Collection()[0]}), kReceiptMode);
    EXPECT_EQ(Rows("select id, isp from propertyfee order by id"), (std::vector<std::string>{"P1|是", "P9|否"}));

    // The mark is cleared first, so that a 是 afterwards could only come from the dunning note.
    Run("update propertyfee set isp = '否'");
    PrintList(DueQuery({{"A01-3-1-0101", "张三", "物业管理费", "100", "2024-06-15", "1.25", "80", "平方米", "物业费"}}),
              kDunningMode);
    EXPECT_EQ(Rows("select id, isp from propertyfee order by id"), (std::vector<std::string>{"P1|否", "P9|否"}));
}

TEST_F(BillPageTest, DunningNotesLeaveOutCollectorNumberAndSeal)
{
    // Numbering is switched on, so a missing "NO:" is due to the kind of bill and not to the
    // settings.
    SetNumbering("A", "7", "3", "1");
    PrintList(DueQuery({{"A01-3-1-0101", "张三", "物业管理费", "100", "2024-06-15", "1.25", "80", "平方米", "物业费"}}),
              kDunningMode);
    EXPECT_TRUE(Find("催缴单据"));
    EXPECT_TRUE(Find("到期日"));
    EXPECT_TRUE(Find("填票人："));
    for (const char* absent : {"收款人：", "单位名称（盖章）：", "NO:", "收款收据"})
        EXPECT_FALSE(Find(absent)) << absent;
}

TEST_F(BillPageTest, WithoutTheFrameOnlyTheValuesArePrinted)
{
    SetNumbering("A", "7", "3", "1");
    Run("update config set va = 'FALSE' where name = 'PBFRM'");
    PrintList(ChargeQuery({Collection()[5]}, true), kRefundMode);
    for (const char* absent : {"退款单据", "项", "人民币", "填票人："})
        EXPECT_FALSE(Find(absent)) << absent;
    // 参 is the capital of the 3 in the refund of 30: the amount in words counts as a value, the
    // unit words around it as frame.
    for (const char* present : {"李四", "自来水", "NO:", "参"})
        EXPECT_TRUE(Find(present)) << present;
}

TEST_F(BillPageTest, ReprintsPrintTheBillQueryAndWriteNothing)
{
    SetNumbering("A", "7", "3", "1");
    PrintList(ChargeQuery(Collection()), kReceiptMode);
    const auto written = Rows("select count(*) from feebill union all select count(*) from updateinfo");
    // Without this the old PDF could pass for the reprint if nothing were printed.
    std::remove(m_pdf.c_str());

    CShowPrintDlg dialog;
    seam.AnswerPrintDialog(TRUE);
    // A009 is the third bill of the collection, that of 李四, so a single page without 张三 shows that
    // the condition on the number was kept.
    dialog.PrintDirect("select f.roomid, f.name, f.chargetime, fi.remark, fi.name, fi.charge, f.billnum, fi.unit, "
                       "fi.unitprice, fi.amount, f.remark, f.smoney from feebill f, feebillitem fi where f.id = fi.pid "
                       "and f.billnum = 'A009'",
                       kReceiptMode, 0);
    EXPECT_EQ(dialog.GetResult(), 1);
    m_words = ReadWords(m_pdf);
    EXPECT_EQ(Pages(m_words), 1);
    EXPECT_TRUE(Find("李四"));
    EXPECT_FALSE(Find("张三"));
    EXPECT_EQ(Rows("select count(*) from feebill union all select count(*) from updateinfo"), written);
    // Still the number left by the first print: the reprint used none up.
    EXPECT_EQ(Rows("select va from config where name = 'PRINTNUM'"), std::vector<std::string>{"010"});

    // A query that fails prints nothing and leaves the result.
    CShowPrintDlg failing;
    seam.AnswerPrintDialog(TRUE);
    failing.PrintDirect("select broken", kReceiptMode, 0);
    EXPECT_EQ(failing.GetResult(), 0);
}

// The printed page as an image, for looking at.
TEST_F(BillPageTest, PrintedPageScreenshot)
{
    SetNumbering("A", "7", "3", "1");
    std::vector<ChargeRow> rows = Collection();
    rows[5].description = "十月到十二月的读数，含公摊部分，按小区规定另行计算的附加费用说明";
    PrintList(ChargeQuery({rows[5], rows[6]}), kReceiptMode);
    const QString folder = ESTATE_TEST_BIN "/screenshots";
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
    QFile::remove(folder + "/BillPage.pdf");
    QFile::copy(QString::fromStdString(m_pdf), folder + "/BillPage.pdf");
    QProcess render;
    // -singlefile renders one page and leaves the page number out of the name, so the result is
    // BillPage.png.
    render.start("pdftoppm", {"-png", "-r", "100", "-singlefile", QString::fromStdString(m_pdf), folder + "/BillPage"});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(folder + "/BillPage.png").size() > 1000);
}

// The function is static and needs neither dialog nor database. Only a single digit has a capital;
// the empty string, longer numbers and other signs give an empty string.
TEST(BillCapitalsTest, DigitsBecomeTheirCapitals)
{
    const char* expected[] = {"零", "壹", "贰", "参", "肆", "伍", "陆", "柒", "捌", "玖"};
    for (int digit = 0; digit < 10; ++digit)
        EXPECT_EQ(CShowPrintDlg::DigitToCapital(CString(std::to_string(digit))), CString(expected[digit]));
    for (const char* other : {"", "a", "12", "-", "￥"})
        EXPECT_EQ(CShowPrintDlg::DigitToCapital(other), CString()) << other;
}

}  // namespace bill_page_test
