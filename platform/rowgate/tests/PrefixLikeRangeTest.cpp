/*
 * Checks that narrowing a LIKE by a range on the folded column changes a statement's text only
 * where it should, and leaves the rows it finds the same. Fixed statements are compared with their
 * expected rewriting; then random patterns are run over random stored texts with and without the
 * range, and the query plan is asked whether an index served. The MayHoldLike quick look is held
 * against a plain scan of the same text. The random parts use fixed seeds.
 */
#include "platform/rowgate/PrefixLikeRange.h"
#include "platform/rowgate/SqlFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

namespace prefix_like_range_test {

using rowgate::WithPrefixLikeRanges;

// The text the rewriting puts after a LIKE. Its last parenthesis closes the one the expected text
// opens before the column: "(num like ?1" with Range("num", "?1") becomes "(num like ?1 AND
// rg_fold(num) BETWEEN rg_like_low(?1) AND rg_like_high(?1))". An escape character travels in the
// pattern argument, as in "?1, '!'".
std::string Range(const std::string& column, const std::string& pattern)
{
    return " AND rg_fold(" + column + ") BETWEEN rg_like_low(" + pattern + ") AND rg_like_high(" + pattern + "))";
}

struct RewriteCase {
    std::string sql;
    // The values of ?1, ?2 and so on. The rewriting depends on them: with "A%" a LIKE is narrowed,
    // with "%A" the same statement is left alone.
    std::vector<std::string> parameters;
    std::string expected;  // empty: the text stays as it is
};

// The parentheses in the expected texts carry meaning. NOT binds tighter than AND, so in "not
// main.t.num like ?1" an added range without them would stand outside the NOT and change the rows.
TEST(PrefixLikeRangeTest, NarrowsOnlyALikeOfABareColumnByAPatternWithAPrefix)
{
    // Stands after the column, after the pattern or after both. The range follows the whole LIKE,
    // with its collation and escape clause, and takes the column without the collation.
    const std::string c = " COLLATE Chinese_PRC_CI_AS";
    const RewriteCase cases[] = {
        {"select a from t where t.num like ?1" + c + " and x = ?2",
         {"A-1%", "x"},
         "select a from t where (t.num like ?1" + c + Range("t.num", "?1") + " and x = ?2"},
        {"SELECT a FROM t WHERE [num] LIKE N'张%' ORDER BY a",
         {},
         "SELECT a FROM t WHERE ([num] LIKE N'张%'" + Range("[num]", "N'张%'") + " ORDER BY a"},
        {"select a from t where not main.t.num like ?1",
         {"A"},
         "select a from t where not (main.t.num like ?1" + Range("main.t.num", "?1")},
        {"select num like ?1 from t", {"A%"}, "select (num like ?1" + Range("num", "?1") + " from t"},
        {"select a from t r where r.num" + c + " like ?1" + c,
         {"A%"},
         "select a from t r where (r.num" + c + " like ?1" + c + Range("r.num", "?1")},
        {"explain query plan select a from t where (num like ?1)",
         {"A%"},
         "explain query plan select a from t where ((num like ?1" + Range("num", "?1") + ")"},
        {"delete from t where num like 'x%' or name like ?1",
         {"%b"},
         "delete from t where (num like 'x%'" + Range("num", "'x%'") + " or name like ?1"},
        {"select case when num like 'A%' then 1 else 0 end from t",
         {},
         "select case when (num like 'A%'" + Range("num", "'A%'") + " then 1 else 0 end from t"},
        {"with c as (select num from t) select num from c where num like 'A%'",
         {},
         "with c as (select num from t) select num from c where (num like 'A%'" + Range("num", "'A%'")},
        {"replace into u select num from t where num like 'A%'",
         {},
         "replace into u select num from t where (num like 'A%'" + Range("num", "'A%'")},
        {"select a from t where kel LiKe ?1", {"A%"}, "select a from t where (kel LiKe ?1" + Range("kel", "?1")},
        {"select a from t where lik like?1", {"A%"}, "select a from t where (lik like?1" + Range("lik", "?1")},
        // patterns that begin with a wildcard, or whose value is unknown
        {"select a from t where num like ?1", {"%A"}, ""},
        {"select a from t where num like '_A%' or num like '[ab]%' or num like ''", {}, ""},
        {"select a from t where num like ?2", {"A%"}, ""},
        {"select a from t where num like ?", {"A%"}, ""},
        // left sides that are not a bare column, or that bind to something else
        {"select a from t where lower(num) like ?1", {"A%"}, ""},
        {"select a from t where num not like ?1", {"A%"}, ""},
        {"select a from t where x between 1 and num like ?1", {"A%"}, ""},
        {"select a from t where 'x' || num like ?1", {"A%"}, ""},
        {"select a from t where y = num like ?1", {"A%"}, ""},
        {"select a from t where x is null or lower(num) collate nocase like ?1", {"A%"}, ""},
        // escape characters: one plain character, known
        {"select a from t where num like ?1 escape '!'",
         {"A%"},
         "select a from t where (num like ?1 escape '!'" + Range("num", "?1, '!'")},
        {"select a from t where num like ?1" + c + " escape ?2 and b = 1",
         {"\\%", "\\"},
         "select a from t where (num like ?1" + c + " escape ?2" + Range("num", "?1, ?2") + " and b = 1"},
        {"select a from t where num like ?1 escape 'ab'", {"A%"}, ""},
        {"select a from t where num like ?1 escape '张'", {"A%"}, ""},
        {"select a from t where num like ?1 escape ?2", {"A%"}, ""},
        {"select a from t where num like ?1 escape lower('!')", {"A%"}, ""},
        // right sides that continue past the pattern
        {"select a from t where num like ?1 || 'x'", {"A%"}, ""},
        {"select a from t where num like ?1 = 1", {"A%"}, ""},
        // stored texts keep their form; so do texts with a block comment, which the engine does not nest
        {"create view v as select a from t where num like 'A%'", {}, ""},
        {"select a from t /* a note */ where num like 'A%'", {}, ""},
        {"select a from t where num like 'A%' /* a /* nested */ note */", {}, ""},
        // a comment mark in a literal is no comment
        {"select a from t where num like '/*%' and b = '--'",
         {},
         "select a from t where (num like '/*%'" + Range("num", "'/*%'") + " and b = '--'"},
    };
    // An empty expected text stands for the statement itself, so these cases check that not a
    // character was changed.
    for (const RewriteCase& test : cases)
        EXPECT_EQ(WithPrefixLikeRanges(test.sql, test.parameters), test.expected.empty() ? test.sql : test.expected)
            << test.sql;
}

// ---- the same rows with and without the range, on random texts ----------------

class Database {
public:
    // The functions are registered before any statement runs: the test's table names the collation
    // and its indexes call rg_fold, which SQLite must know when they are created.
    Database()
    {
        sqlite3_open(":memory:", &db_);
        rowgate::RegisterSqlFunctions(db_);
    }
    ~Database() { sqlite3_close(db_); }

    // The rows are dropped, but a failure is still reported, by the checks in Rows.
    void Run(const std::string& sql, const std::vector<std::string>& parameters = {}) { Rows(sql, parameters); }

    // Each row's columns joined by "|", NULL as "<null>".
    std::vector<std::string> Rows(const std::string& sql, const std::vector<std::string>& parameters)
    {
        sqlite3_stmt* statement = nullptr;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        // Bound with their length in bytes, so broken UTF-8 from the pieces goes in as it is.
        for (size_t k = 0; k < parameters.size(); ++k)
            sqlite3_bind_text(statement, int(k) + 1, parameters[k].data(), int(parameters[k].size()), SQLITE_TRANSIENT);
        std::vector<std::string> rows;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // The text is fetched before its length: the call may convert a number to text,
                // and sqlite3_column_bytes then counts the converted form.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row += (column ? "|" : "") + (text ? std::string(text, size_t(sqlite3_column_bytes(statement, column)))
                                                   : std::string("<null>"));
            }
            rows.push_back(row);
        }
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_) << " in " << sql;
        // An open statement would keep the destructor from closing the database.
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// Pieces of texts where folding, widths, wildcards, escapes and encodings
// meet: case pairs that fold alike or not, full-width forms (％, ＿ and ＼
// are wildcards and escapes once folded), a combining accent, a four-byte
// character and broken UTF-8.
const std::vector<std::string> kPieces = {
    "a",  "A",  "z",  "Z",  "1",  "-",  " ",  "%", "_", "[",         "]",  "'",    "\\",       "ａ",
    "Ａ", "％", "＿", "＼", "　", "张", "王", "é", "É", "e\xCC\x81", "ß",  "ẞ",    "ſ",        "s",
    "K",  "k",  "İ",  "i",  "ı",  "Σ",  "σ",  "ς", "µ", "μ",         "𠀀", "\xFF", "\xE4\xB8",
};

// Joins 0 to maxPieces pieces, so the empty text occurs as well.
std::string RandomText(std::mt19937& random, int maxPieces)
{
    std::string text;
    for (int k = int(random() % unsigned(maxPieces + 1)); k > 0; --k)
        text += kPieces[random() % kPieces.size()];
    return text;
}

// A pattern with a prefix taken from a stored text (cut anywhere, even inside
// a character, its ASCII letters' case flipped at random) or made up.
std::string RandomPattern(std::mt19937& random, const std::vector<std::string>& texts)
{
    // Endings with and without a wildcard. Some hold a backslash, which is an escape only in the
    // query that names it as one; "\\" leaves it as the last character with nothing to escape.
    static const char* const tails[] = {"%", "", "%a", "_%", "[a-z]%", "%%", "_", "\\%%", "\\", "a%"};
    // One pattern in four is made up; the others come from stored texts, so that many of them find
    // rows. texts must not be empty.
    std::string prefix = random() % 4 == 0 ? RandomText(random, 3) : texts[random() % texts.size()];
    // Keeps from none to all of the bytes. With none kept the pattern is just its ending, and "%a"
    // then has no prefix to narrow by.
    prefix.resize(random() % (prefix.size() + 1));
    for (char& c : prefix)
        if (std::isalpha(static_cast<unsigned char>(c)) && random() % 2)
            c = char(c ^ 0x20);
    return prefix + tails[random() % std::size(tails)];
}

TEST(PrefixLikeRangeTest, RandomTextsMatchAsWithoutTheRange)
{
    Database db;
    // Column b has no declared type, so the number 10 stays a number there, while column a turns
    // it into text.
    db.Run("create table t (a text collate Chinese_PRC_CI_AS, b)");
    // SQLite uses an index on an expression only where the query has the same expression, so these
    // must match the rg_fold call that the rewriting adds.
    db.Run("create index t_a on t (rg_fold(a))");
    db.Run("create index t_b on t (rg_fold(b))");
    std::mt19937 random(20081106);
    std::vector<std::string> texts;
    for (int k = 0; k < 1500; ++k) {
        texts.push_back(RandomText(random, 6));
        // ?1 stands twice, so both columns get the same text.
        db.Run("insert into t (a, b) values (?1, ?1)", {texts.back()});
    }
    // values that are no texts in the untyped column: LIKE reads them as texts
    db.Run("insert into t (a, b) values (null, null), ('10', 10), ('-5', -5), ('1.0e-05', 0.00001), "
           "('A', x'41'), ('a', x'61ff')");

    // One use in all the rounds is enough, as patterns without a prefix are not narrowed and
    // cannot use the index.
    bool indexUsed = false;
    for (int round = 0; round < 300; ++round) {
        const std::string pattern = RandomPattern(random, texts);
        for (const char* column : {"a", "b"}) {
            // The second query returns the value of the condition for each row instead of
            // filtering by it. This tells false from null, which a WHERE treats alike, so a range
            // that turned one into the other would show. The last query makes the letter A,
            // frequent in the patterns, the escape character.
            const std::string queries[] = {
                std::string("select rowid from t where ") + column +
                    " like ?1 COLLATE Chinese_PRC_CI_AS order by rowid",
                std::string("select rowid, not (") + column + " like ?1) from t",
                std::string("select rowid from t where ") + column + " like ?1 escape '\\' order by rowid",
                std::string("select rowid from t where ") + column +
                    " COLLATE Chinese_PRC_CI_AS like ?1 escape 'A' order by rowid",
            };
            for (const std::string& sql : queries) {
                // The rewriting sees the same pattern that is bound afterwards. Running its text
                // with another value would narrow by a decision that was made for this one.
                const std::string narrowed = WithPrefixLikeRanges(sql, {pattern});
                ASSERT_EQ(db.Rows(narrowed, {pattern}), db.Rows(sql, {pattern})) << "pattern [" << pattern << "]";
            }
            // Only the first query is asked for its plan: it filters by the LIKE, so the range can
            // choose rows through the index.
            const std::string plan =
                db.Rows("explain query plan " + WithPrefixLikeRanges(queries[0], {pattern}), {pattern}).at(0);
            indexUsed = indexUsed || plan.find("USING INDEX t_") != std::string::npos;
        }
    }
    // Equal rows alone would also come from a rewriting that did nothing.
    EXPECT_TRUE(indexUsed);
}

// Whether the text holds "like" in any letter case, the slow plain way.
bool HoldsLike(std::string_view sql)
{
    // Written as i + 4 <= size because size - 4 would wrap around to a huge number for a text
    // shorter than four characters.
    for (size_t i = 0; i + 4 <= sql.size(); ++i)
        if ((sql[i] | 0x20) == 'l' && (sql[i + 1] | 0x20) == 'i' && (sql[i + 2] | 0x20) == 'k' &&
            (sql[i + 3] | 0x20) == 'e')
            return true;
    return false;
}

TEST(MayHoldLikeTest, FindsTheWordWhereverItStandsAndInAnyCase)
{
    // Near misses stand beside the hits: "likke", "bike", and the "k" of COLLATE-like texts
    // without the whole word. Texts with a zero byte carry an explicit length, since a view made
    // from the literal alone would end at that byte.
    const struct {
        std::string_view sql;
        bool holds;
    } cases[] = {
        {"like", true},
        {"LiKe", true},
        {"select a from t where a LIKE ?1", true},
        {"select a from t where a like", true},
        {"alike", true},
        {"lik", false},
        {"ike", false},
        {"likke", false},
        {"lIKk", false},
        {"k", false},
        {"ke", false},
        {"select a from t where a = 'bike' and b = 'k'", false},
        {"select a COLLATE Chinese_PRC_CI_AS AS a from t", false},
        {std::string_view("li\0ke like", 10), true},
        {std::string_view("li\0ke", 5), false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowgate::MayHoldLike(c.sql), c.holds) << c.sql;

    std::mt19937 random(7);
    // Nearly only the letters of the word, so that it turns up by chance: four given positions
    // spell it in 2*2*3*2 = 24 of 11^4 = 14641 draws. The byte 0xE5 is "e" with its high bit set
    // and must not be taken for one.
    const std::string letters = "likeLIKE k\xe5";
    // Lengths from 0 to 12 include texts too short to hold the word.
    std::uniform_int_distribution<size_t> letter(0, letters.size() - 1), length(0, 12);
    for (int k = 0; k < 100000; ++k) {
        std::string sql(length(random), ' ');
        for (char& ch : sql)
            ch = letters[letter(random)];
        // Must agree both ways here: unlike in PreFilterTest.cpp, a needless yes is a failure too.
        ASSERT_EQ(rowgate::MayHoldLike(sql), HoldsLike(sql)) << sql;
    }
}

}  // namespace prefix_like_range_test
