// The query lists print through the list printer: every row once, page by
// page under the column titles, on the printer the operator picks.
#include "estatecore/collection/tests/RefundFixture.h"

#include "estatecore/queries/CQueryKuiZongDlg.h"

#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

namespace query_list_print_test {

enum : int { QUERY = 3148, PRINT = 3138 };

// The pages of a PDF as poppler reads their text, in the compatibility form
// (the font's radicals read back as the characters they stand for).
std::vector<std::string> PdfPages(const std::string& pdf)
{
    QProcess reader;
    reader.start("pdftotext", {QString::fromStdString(pdf), "-"});
    reader.waitForFinished(60000);
    const QStringList pages = QString::fromUtf8(reader.readAllStandardOutput())
                                  .normalized(QString::NormalizationForm_KC)
                                  .split('\f', Qt::SkipEmptyParts);
    std::vector<std::string> texts;
    for (const QString& page : pages) {
        if (!page.trimmed().isEmpty())
            texts.push_back(page.toStdString());
    }
    return texts;
}

size_t Occurrences(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

// 150 fee names owed by one room: a list longer than one page.
class QueryListPrintTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell");
        for (int fee = 1; fee <= 150; ++fee) {
            CString sql;
            sql.Format("insert into oweinfo (id, name, roomid, charge) values ('W%d', '项目%03d', "
                       "'A01-3-1-0101', '%d')",
                       fee, fee, fee);
            Run(sql);
        }
        m_pdf = (m_folder / "list.pdf").string();
        seam.printFile = m_pdf;
    }

    // Queries the fee summary and prints it, the print dialog answered as given.
    void PrintSummary(BOOL answer)
    {
        CQueryKuiZongDlg dialog;
        RunModal<CQueryKuiZongDlg>(dialog, [&](CQueryKuiZongDlg& d) {
            Click(d, QUERY);
            ASSERT_EQ(d.m_list.GetItemCount(), 151);
            seam.AnswerPrintDialog(answer);
            Click(d, PRINT);
        });
    }

    std::string m_pdf;
};

TEST_F(QueryListPrintTest, TheFeeSummaryPrintsEveryRowOnceUnderItsTitlesOnEachPage)
{
    PrintSummary(TRUE);
    const std::vector<std::string> pages = PdfPages(m_pdf);
    ASSERT_GE(pages.size(), 2u);
    std::string all;
    for (const std::string& page : pages) {
        EXPECT_EQ(Occurrences(page, "费用名称"), 1u) << page;
        EXPECT_EQ(Occurrences(page, "欠费总额"), 1u) << page;
        all += page;
    }
    for (int fee = 1; fee <= 150; ++fee) {
        CString name;
        name.Format("项目%03d", fee);
        EXPECT_EQ(Occurrences(all, name.toStdString()), 1u) << name.toStdString();
    }
    // The totals row closes the last page: 1 + 2 + ... + 150 owed.
    EXPECT_EQ(Occurrences(all, "合计"), 1u);
    EXPECT_NE(pages.back().find("合计"), std::string::npos);
    EXPECT_NE(pages.back().find("11325"), std::string::npos);
}

TEST_F(QueryListPrintTest, ACancelledPrintDialogPrintsNothing)
{
    PrintSummary(FALSE);
    EXPECT_FALSE(std::filesystem::exists(m_pdf));
    EXPECT_EQ(seam.printDialogs, 1);
}

}  // namespace query_list_print_test
