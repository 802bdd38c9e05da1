#include "porter/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace command_line_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs StoredPairs(const CValue& store)
{
    Pairs pairs;
    for (int index = 0; index < store.GetCount(); ++index)
        pairs.emplace_back(store.GetName(index).toStdString(), store.GetValue(index).toStdString());
    return pairs;
}

struct ParseCase {
    const char* line;
    Pairs pairs;
};

TEST(CommandLineTest, StoresQuotedOptionsFirstThenTokensInTheirOrder)
{
    const ParseCase cases[] = {
        {"-ox -t=\"zvpa pm\" -m=20", {{"t", "zvpa pm"}, {"ox", ""}, {"m", "20"}}},
        {"-es -f=\"a b.sql\"   -a=\"estate\"", {{"f", "a b.sql"}, {"a", "estate"}, {"es", ""}}},
        {"-oc -st=\"20240101\" -et=\"20241231\" -f=out",
         {{"st", "20240101"}, {"et", "20241231"}, {"oc", ""}, {"f", "out"}}},
        {"-ox -s=\"select * from t where a = 'b c'\"", {{"s", "select * from t where a = 'b c'"}, {"ox", ""}}},
        {"-a=\"\" -oa", {{"a", ""}, {"oa", ""}}},
        // A token is taken off the line once: it does not eat the start of a longer one.
        {"-f=a -f=ab -es", {{"f", "a"}, {"f", "ab"}, {"es", ""}}},
        {"-oa -oa", {{"oa", ""}, {"oa", ""}}},
    };
    for (const ParseCase& c : cases) {
        CValue store;
        ASSERT_TRUE(ParseCommandLine(c.line, store)) << c.line;
        EXPECT_EQ(StoredPairs(store), c.pairs) << c.line;
    }
}

TEST(CommandLineTest, QuotedOptionOutranksAnEarlierTokenOfTheSameName)
{
    for (const char* line : {"-a=y -a=\"x\" -oa", "-a=\"x\" -a=y -oa"}) {
        CValue store;
        ASSERT_TRUE(ParseCommandLine(line, store)) << line;
        EXPECT_EQ(store.ValueOf("a").toStdString(), "x") << line;
        EXPECT_EQ(store.ValueOf("c").toStdString(), "") << line;
    }
}

TEST(CommandLineTest, RefusesMalformedLines)
{
    for (const char* line : {
             "-abc=\"x\"",   // a quoted name of three letters
             "-a = \"x\"",   // blanks around "="
             "-a=\"x",       // no closing quote
             "a\"x\"",       // fewer than three characters before the quote
             "-s=\"a\"b\"",  // a quote inside a value ends it
             "-a=1 -b=2 -c=3 -d=4 -e=5 -f=6 -g=7 -h=8 -i=9 -j=10 -k=11 -l=12",  // more than the store keeps
         }) {
        CValue store;
        EXPECT_FALSE(ParseCommandLine(line, store)) << line;
    }
}

TEST(CommandLineTest, ArgumentsGetTheQuotesTheShellTookOff)
{
    const std::vector<CString> arguments = {"-ox", "-s=select * from t", "-m=20", "-t=\"kept\"", "-abc=x y"};
    EXPECT_EQ(CommandLineFromArguments(arguments).toStdString(),
              "-ox -s=\"select * from t\" -m=20 -t=\"kept\" -abc=\"x y\"");
}

}  // namespace command_line_test
