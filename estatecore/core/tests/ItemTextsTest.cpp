#include "estatecore/core/ItemTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace item_texts_test {

// Controls keep the data of their first items while many more are added: a
// kept text must not move when the keeper grows.
TEST(ItemTextsTest, EarlierDataStillReadsItsTextAfterManyMoreAreKept)
{
    CItemTexts texts;
    std::vector<DWORD_PTR> data;
    for (int i = 0; i < 1000; ++i)
        data.push_back(texts.Keep(CString(std::to_string(i).c_str())));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(CItemTexts::Of(data[static_cast<size_t>(i)]), CString(std::to_string(i).c_str()));
    EXPECT_NE(texts.Keep("same"), texts.Keep("same"));
}

TEST(ItemTextsTest, NoDataReadsAsEmpty)
{
    EXPECT_EQ(CItemTexts::Of(0), CString());
}

}  // namespace item_texts_test
