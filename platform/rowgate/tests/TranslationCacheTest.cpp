// Which literals the translation cache lifts out of a batch and binds as
// parameters: only those whose value the translation and the result's shape
// do not depend on.
#include "platform/rowgate/TranslationCache.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

namespace translation_cache_test {

struct LiftCase {
    const char* batch;
    const char* bound;  // the values bound, in order over the statements, "|" between them
};

void PrintTo(const LiftCase& c, std::ostream* os)
{
    *os << c.batch;
}

std::string BoundValues(const rowgate::BatchTranslation& translation)
{
    std::string values;
    for (const auto& parameters : translation.parameters)
        for (const std::string& value : parameters)
            values += (values.empty() ? "" : "|") + value;
    return values;
}

class LiftedLiteralsTest : public ::testing::TestWithParam<LiftCase> {};

TEST_P(LiftedLiteralsTest, BindsOnlyValuesTheTranslationIgnores)
{
    EXPECT_EQ(BoundValues(*rowgate::TranslateCached(GetParam().batch)), GetParam().bound) << GetParam().batch;
}

const LiftCase kLiftCases[] = {
    {"select va from config where name = N'DIGIT' and va <> 'it''s'", "DIGIT|it's"},
    // Select lists name the result's columns, at any depth.
    {"select 'x' as a, num 'n', isnull(ownerid, '') from room where id = 'r1'", "r1"},
    {"select num, (select name from ownerinfo where id = 'o1') from room", ""},
    {"select * from (select 'a', num from room) s where num = 'A-01'", "A-01"},
    {"select 1 where 'a' = 'A '", "a|A "},
    {"select top 1 num from room where num like 'a%' escape '\\' order by 'y'", "a%|\\"},
    {"update config set va = 'a' + name where name = 'DIGIT'; delete config where name in ('a', 'b')", "a|DIGIT|a|b"},
    {"insert into config (name, va) select 'k', va from config where name = 'DIGIT'", "DIGIT"},
    // Whole statements whose text the engine keeps or that run no SQL.
    {"select num as k into #t from room where id = 'r1'", ""},
    {"select * into #t from room where id = 'r1'", ""},
    {"exec proc 'a', 'b'", ""},
    {"insert into config values ('a', 'b') exec proc 'c', 'd'", ""},
    {"create table t (a nvarchar(10) default 'x'); insert into t values ('y')", "y"},
    // Parameters of the engine's own would take the lifted values' numbers.
    {"select va from config where name = 'DIGIT' and va <> ?", ""},
    {"select va from config where name = 'DIGIT' and va <> @value", ""},
};
INSTANTIATE_TEST_SUITE_P(Batches, LiftedLiteralsTest, ::testing::ValuesIn(kLiftCases));

// A text run once is not kept; run again, it is, and from then on it is found.
TEST(TranslationCacheTest, KeepsATextFromItsSecondRun)
{
    const char* batch = "select num from room where id = 'kept-from-second-run'";
    const auto first = rowgate::TranslateCached(batch);
    const auto second = rowgate::TranslateCached(batch);
    const auto third = rowgate::TranslateCached(batch);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second.get(), third.get());
    EXPECT_EQ(BoundValues(*third), "kept-from-second-run");
}

size_t HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// A selection list copied into a table one insert per item, as the programs
// fill their scratch tables: each count of items is a new shape, and the
// longest batches are kept by their shape alone. However many and long they
// are, each cache keeps to its bounds, and the process's memory to the three
// caches' bytes.
TEST(TranslationCacheTest, LongBatchesKeepTheCachesWithinTheirBounds)
{
    const size_t heapLimit = HeapInUse() + 3 * rowgate::kTranslationCacheBytes;
    const std::string name(100, 'n');
    std::string batch = "delete T2";
    for (int items = 1; items <= 600; ++items) {
        batch += ";insert into T2 values ('" + name + std::to_string(items) + "')";
        for (int run = 0; run < 2; ++run)
            ASSERT_EQ(rowgate::TranslateCached(batch)->statements->size(), size_t(items + 1));
        for (const rowgate::TranslationCacheUse& cache : rowgate::TranslationCachesInUse()) {
            ASSERT_LE(cache.entries, rowgate::kTranslationCacheEntries) << items;
            ASSERT_LE(cache.bytes, rowgate::kTranslationCacheBytes) << items;
        }
        ASSERT_LT(HeapInUse(), heapLimit) << items;
    }
}

}  // namespace translation_cache_test
