/*
 * Checks the plain text helpers, which need no window or database: splitting a comma list, quoting
 * text for SQL and reading a leading number.
 */
#include "estatecore/core/DialogFunctions.h"

#include <gtest/gtest.h>

#include <vector>

namespace dialog_functions_test {

TEST(DialogFunctionsTest, SplitToArrayFillsFromTheFirstIndex)
{
    struct Case {
        const char* list;
        std::vector<CString> pieces;
    };
    // An empty piece counts except after a trailing comma: "a,,b," gives three pieces, while ",a"
    // gives two.
    const Case cases[] = {
        {"", {}}, {"a", {"a"}}, {"1,12,3", {"1", "12", "3"}}, {"a,,b,", {"a", "", "b"}}, {",a", {"", "a"}},
    };
    for (const Case& c : cases) {
        CStringArray pieces;
        SplitToArray(c.list, pieces);
        // Stops the test on a wrong size, because the loop below indexes pieces by the expected
        // count.
        ASSERT_EQ(pieces.GetSize(), static_cast<CStringArray::INT_PTR>(c.pieces.size())) << c.list;
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(pieces[static_cast<CStringArray::INT_PTR>(i)], c.pieces[i]) << c.list;
    }
}

TEST(DialogFunctionsTest, SqlLiteralsDoubleQuotesAndEscapeWildcards)
{
    EXPECT_EQ(DoubleQuotes("it's 'x'"), CString("it''s ''x''"));
    EXPECT_EQ(DoubleQuotes("plain"), CString("plain"));
    // The underscore, percent sign and backslash each gain a backslash, while the quote is
    // doubled.
    EXPECT_EQ(LikeLiteral("A_1%'\\"), CString("A\\_1\\%''\\\\"));
    EXPECT_EQ(LeadingNumber("600abc"), 600);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
}

}  // namespace dialog_functions_test
