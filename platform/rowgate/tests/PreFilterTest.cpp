// The quick looks RowGate takes at a text before reading it through the lexer
// (every batch and statement passes them) may answer "look closer" more often
// than needed, but never "nothing to do" where the lexer's reading needs the
// work. Each is fed the dialect cases and random texts that put blanks of
// every kind, comments, quotes and quoted names before and between the words
// that matter to it.
#include "platform/rowgate/PrefixLikeRange.h"
#include "platform/rowgate/ProcedureBody.h"
#include "platform/rowgate/RemoteSource.h"
#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlTokenizer.h"
#include "platform/rowgate/StatementShape.h"
#include "platform/rowgate/StoredProcedure.h"
#include "platform/rowgate/tests/DialectCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pre_filter_test {

using namespace rowgate;

// Some pieces reach past themselves: "--" without a line end makes a comment of whatever follows
// up to the next line feed. Others put a quote inside a comment or a comment mark inside a
// literal, where a look that tracks only one of the two goes astray.
const char* const kLeads[] = {" ",
                              "\t",
                              "\r\n",
                              "\f",
                              "\v",
                              "\f\v ",
                              "-- a note\n",
                              "--\n",
                              "--",
                              "/**/",
                              "/* a /* nested */ note */",
                              "/*'*/",
                              "-- it's\n",
                              "'a'",
                              "''",
                              "N'b'",
                              "'it''s'",
                              "[x]",
                              "\"it's\"",
                              "`r`",
                              ";",
                              "(",
                              "@v",
                              "#t",
                              "1",
                              ".5",
                              "中",
                              "'/*'"};

// The words stand beside longer names that contain them, such as "likely" and "alike" for "like",
// and in mixed letter case.
const char* const kWords[] = {"CREATE",
                              "create",
                              "Drop",
                              "IF",
                              "iF",
                              "PROC",
                              "procedure",
                              "PROCEDURE1",
                              "IF1",
                              "CREATE_",
                              "IFx",
                              "$IF",
                              "select",
                              "INSERT",
                              "update",
                              "set",
                              "where",
                              "values",
                              "from",
                              "like",
                              "LiKe",
                              "likely",
                              "alike",
                              "opendatasource",
                              "OpenDataSource",
                              "opendatasources",
                              "x",
                              "N",
                              "t.a",
                              "中文"};

// Quotes and the bracket come unpaired here, so a text may end inside a literal. "/" followed by
// "*", or "-" by "-", joins into a comment mark when the gap between them is empty.
const char* const kSigns[] = {"(", ")", ",", "=", ";", ".", "*", "-", "/", "'", "\"", "[", "N'", "'%'", "'--'"};

// The empty gap joins its neighbours: "CREATE" and "PROC" become the single word "CREATEPROC".
const char* const kGaps[] = {"", " ", "\f", "\v", "\n", "/**/", "-- c\n", "\t "};

// What may stand inside a literal whose value changes (its quotes doubled).
const char* const kContents[] = {"", "x", "''", "中", " ", "\f", "--", "/*", "*/", "%", "N''", "\\", "\"", "]"};

// The distribution includes both of its ends, hence the size minus one. The array must not be
// empty.
template <class Pieces>
const char* Pick(std::mt19937& random, const Pieces& pieces)
{
    return pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
}

// Leads, two words, then anything.
std::string RandomText(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(0, 3);
    std::string text;
    // Up to three leads, each with a gap after it that may be empty.
    for (int k = count(random); k > 0; --k)
        text += std::string(Pick(random, kLeads)) + Pick(random, kGaps);
    text += std::string(Pick(random, kWords)) + Pick(random, kGaps) + Pick(random, kWords);
    // Adds 0, 2, 4 or 6 pieces.
    for (int k = 2 * count(random); k > 0; --k) {
        text += Pick(random, kGaps);
        // count draws 0 to 3 evenly, so a quarter of the pieces are leads, a quarter signs and
        // half words.
        switch (count(random)) {
        case 0: text += Pick(random, kLeads); break;
        case 1: text += Pick(random, kSigns); break;
        default: text += Pick(random, kWords); break;
        }
    }
    return text;
}

// Works for any table whose entries have a batch member.
template <class Cases>
void AddBatches(const Cases& cases, std::vector<std::string>& texts)
{
    for (const auto& c : cases)
        texts.push_back(c.batch);
}

// Built on the first call and then shared by the tests of this file. The random part starts from a
// fixed seed, so a missed text comes back when the test is run again with the same build.
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = [] {
        namespace d = dialect_cases;
        std::vector<std::string> all;
        AddBatches(d::kPlus, all);
        AddBatches(d::kConversions, all);
        AddBatches(d::kFunctions, all);
        AddBatches(d::kCollation, all);
        AddBatches(d::kStatements, all);
        AddBatches(d::kCompoundMembers, all);
        AddBatches(d::kNumbersAgainstTexts, all);
        AddBatches(d::kScalarSubqueries, all);
        AddBatches(d::kCollationKept, all);
        AddBatches(d::kOrder, all);
        AddBatches(d::kArithmetic, all);
        AddBatches(d::kNothingLeft, all);
        AddBatches(d::kColumnNames, all);
        // A value change holds two batches and no batch member, so AddBatches does not fit it.
        for (const d::ValueChange& change : d::kValueChanges) {
            all.push_back(change.first);
            all.push_back(change.second);
        }
        std::mt19937 random(20261217);
        for (int k = 0; k < 20000; ++k)
            all.push_back(RandomText(random));
        return all;
    }();
    return texts;
}

// The tokens the lexer reads; none when it refuses the text.
std::optional<std::vector<SqlToken>> Tokens(const std::string& text)
{
    // A text the lexer refuses holds no token to be missed, so the tests that call this count it
    // as needing no work.
    try {
        return ScanTokens(text);
    } catch (const SqlDialectError&) {
        return std::nullopt;
    }
}

// The texts where the quick look says "nothing to do" and the lexer's reading needs the work.
std::vector<std::string> Missed(const std::function<bool(const std::string&)>& quickLook,
                                const std::function<bool(const std::string&)>& needsWork)
{
    // needsWork is asked only where the quick look said no. The opposite disagreement, a yes
    // without work to do, costs time but no correctness and is not collected. PrintToString makes
    // form feeds and other control characters visible in the failure.
    std::vector<std::string> missed;
    for (const std::string& text : Texts())
        if (!quickLook(text) && needsWork(text))
            missed.push_back(::testing::PrintToString(text));
    return missed;
}

TEST(PreFilterTest, MayDefineOrBranchMissesNoBatchThatIsStoredDroppedOrRunAsABody)
{
    const auto missed = Missed(MayDefineOrBranch, [](const std::string& text) {
        return IsCreateProcedure(text) || IsDropProcedure(text) || IsControlFlowBatch(text);
    });
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // missed texts.
    EXPECT_EQ(missed, std::vector<std::string>());
}

TEST(PreFilterTest, MayHoldLikeMissesNoLikeTheLexerReads)
{
    // The lexer's tokens decide. A quick look that answers yes for "likely" passes, while one that
    // answers no for a text with a LIKE token is a miss.
    const auto missed = Missed(MayHoldLike, [](const std::string& text) {
        const auto tokens = Tokens(text);
        return tokens &&
               std::any_of(tokens->begin(), tokens->end(), [](const SqlToken& token) { return token.IsWord("LIKE"); });
    });
    EXPECT_EQ(missed, std::vector<std::string>());
}

TEST(PreFilterTest, MayNameRemoteTableMissesNoRemoteSourceTheLexerReads)
{
    const auto missed = Missed(MayNameRemoteTable, [](const std::string& text) {
        const auto tokens = Tokens(text);
        // The lexer puts the kRemoteSource mark on a token, so the test follows its reading and
        // not the mere spelling of a name.
        return tokens && std::any_of(tokens->begin(), tokens->end(),
                                     [](const SqlToken& token) { return token.Has(kRemoteSource); });
    });
    EXPECT_EQ(missed, std::vector<std::string>());
}

// A batch whose skeleton was seen with a shape is bound by the skeleton alone:
// every batch with that skeleton and the same kept literals must have the
// shape's key and the lifted values the skeleton gives.
TEST(PreFilterTest, BatchesOfOneSkeletonHaveOneShape)
{
    std::mt19937 random(17);
    int compared = 0;
    std::vector<std::string> missed;
    for (const std::string& text : Texts()) {
        const std::optional<LiteralSkeleton> skeleton = SkeletonOf(text);
        const std::optional<StatementShape> shape = ShapeOf(text);
        // Only texts that could be bound by the skeleton alone are of interest, so one without a
        // skeleton, without a shape or with a mismatch between them is passed over.
        if (!skeleton || !shape || !SkeletonMatches(*skeleton, *shape))
            continue;
        std::string changed;
        // The offset in text up to which changed has been filled. Everything outside the lifted
        // literals is copied unchanged.
        size_t copied = 0;
        // One index walks both lists: literal k of the shape is quoted range k of the skeleton. A
        // literal whose second is false is kept in the text and must not change, as the promise
        // holds only for equal kept literals.
        for (size_t k = 0; k < shape->literals.size(); ++k) {
            if (!shape->literals[k].second)
                continue;
            const auto [begin, end] = skeleton->quoted[k];
            // The range includes both quotes. In "a='b'" it is 2 to 5: three characters "a='" are
            // copied, the new content follows, and copied becomes 4, so the closing quote comes
            // with the next append.
            changed.append(text, copied, begin + 1 - copied);
            // No piece at all is possible too and leaves an empty literal.
            for (int piece = std::uniform_int_distribution<int>(0, 3)(random); piece > 0; --piece)
                changed += Pick(random, kContents);
            copied = end - 1;
        }
        changed.append(text, copied);
        const std::optional<LiteralSkeleton> changedSkeleton = SkeletonOf(changed);
        const std::optional<StatementShape> changedShape = ShapeOf(changed);
        // The new content must not show in the skeleton: the same key and as many quoted ranges as
        // before.
        const bool sameSkeleton = changedSkeleton && changedSkeleton->key == skeleton->key &&
                                  changedSkeleton->quoted.size() == skeleton->quoted.size();
        // The values as the skeleton alone gives them, cut from the changed text by its ranges.
        // They are compared below with those of the full reading by ShapeOf.
        std::vector<std::string> bound;
        if (sameSkeleton)
            for (size_t k = 0; k < shape->literals.size(); ++k)
                if (shape->literals[k].second) {
                    const auto [begin, end] = changedSkeleton->quoted[k];
                    bound.push_back(StringValue(std::string_view(changed).substr(begin, end - begin)));
                }
        ++compared;
        // The order matters: changedShape is looked into only after it is known to exist.
        if (!sameSkeleton || !changedShape || changedShape->key != shape->key || changedShape->values != bound)
            missed.push_back(::testing::PrintToString(text) + " -> " + ::testing::PrintToString(changed));
    }
    // Without this the test would pass if no text got as far as the comparison.
    EXPECT_GT(compared, 100);
    EXPECT_EQ(missed, std::vector<std::string>());
}

}  // namespace pre_filter_test
