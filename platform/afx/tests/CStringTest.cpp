/*
 * Pins down the observable behaviour of CString, mostly through tables of cases. A row pairs a
 * deferred call with the text it should give; expectAll runs the rows and labels a mismatch with
 * the row's name. Members that change the string in place go through edited, which turns a
 * mutation into a returned value that the same tables can compare. Counts and new lengths returned
 * by the editing members are checked separately, after the table.
 */
#include "platform/afx/CString.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace c_string_test {

// The call is stored as a function, so it runs inside expectAll and not while the table is being
// built.
struct Case {
    const char* name;
    std::function<CString()> run;
    CString expected;
};

void expectAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

// The string is taken by value, so the edit works on a separate copy. Whatever the editing member
// itself returns is dropped unless the callback stores it.
CString edited(CString s, const std::function<void(CString&)>& edit)
{
    edit(s);
    return s;
}

TEST(CString, CountsCharactersNotBytes)
{
    const CString text = "物业abc";
    // Two Chinese characters and three letters make 5, although the same text takes 9 bytes in
    // UTF-8.
    EXPECT_EQ(text.GetLength(), 5);
    EXPECT_EQ(text.GetAt(1), u'业');
    EXPECT_EQ(text[5], 0) << "reading past the end yields no character";
    EXPECT_EQ(CString(u"物业"), CString("物业"));
    EXPECT_EQ(CString(u'-', 3), CString("---"));
    EXPECT_EQ(CString(std::string("楼")).toStdString(), "楼");
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(CString, ExtractionClampsOutOfRange)
{
    const CString s = "abc物业";
    // Out-of-range arguments are clamped, not rejected. A negative start moves to 0 without
    // shortening the count: Mid(-2, 2) still gives the two characters "ab". A negative count gives
    // an empty string.
    expectAll({
        {"Left beyond", [&] { return s.Left(99); }, s},
        {"Left negative", [&] { return s.Left(-1); }, ""},
        {"Right", [&] { return s.Right(2); }, "物业"},
        {"Right beyond", [&] { return s.Right(9); }, s},
        {"Mid start", [&] { return s.Mid(3); }, "物业"},
        {"Mid negative start", [&] { return s.Mid(-2, 2); }, "ab"},
        {"Mid start past end", [&] { return s.Mid(9, 2); }, ""},
        {"Mid count past end", [&] { return s.Mid(2, 99); }, "c物业"},
        {"Mid negative count", [&] { return s.Mid(1, -1); }, ""},
        {"SpanIncluding", [&] { return CString("aabxa").SpanIncluding("ab"); }, "aab"},
        {"SpanExcluding", [&] { return CString("key=value;x").SpanExcluding("=;"); }, "key"},
    });
}

TEST(CString, Searches)
{
    const CString s = "a,b;物,b";
    EXPECT_EQ(s.Find(','), 1);
    // The search includes its start index: from 2 it passes over the comma at 1 and finds the one
    // at 5. Unlike in Mid, a start outside the text isn't clamped, so -1 finds nothing even though
    // a comma exists.
    EXPECT_EQ(s.Find(',', 2), 5);
    EXPECT_EQ(s.Find(',', 99), -1);
    EXPECT_EQ(s.Find(',', -1), -1);
    EXPECT_EQ(s.Find("物"), 4);
    EXPECT_EQ(s.Find("b", 4), 6);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.ReverseFind('b'), 6);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The argument is a set of characters, and the lowest matching position wins: ';' at 3 comes
    // before '物' at 4.
    EXPECT_EQ(s.FindOneOf(";物"), 3);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
}

TEST(CString, TokenizeSkipsEmptyTokensAndEndsWithMinusOne)
{
    const CString s = ",,一,two,,三,";
    std::vector<CString> tokens;
    int pos = 0;
    // Tokenize moves pos forward by reference and sets it to -1 only on the call that finds no
    // further token. The condition is therefore tested after the call and before the push: "三" is
    // still returned with a valid pos, and the call after it ends the loop.
    for (CString t = s.Tokenize(",", pos); pos != -1; t = s.Tokenize(",", pos))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<CString>{"一", "two", "三"}));
    EXPECT_EQ(pos, -1);
}

TEST(CString, Edits)
{
    // Written by the first row's callback, so it has its value only once expectAll has run.
    int count = 0;
    // Replacing an empty text changes nothing, and an insert position past the end appends. Trim
    // arguments are sets of characters: "1.500" trimmed on the right by "0." loses both zeros and
    // stops at the 5, so the inner point stays.
    expectAll({
        {"Replace text", [&] { return edited("a--b--c", [&](CString& s) { count = s.Replace("--", "+"); }); }, "a+b+c"},
        {"Replace char", [] { return edited("1.2.3", [](CString& s) { s.Replace('.', u'点'); }); }, "1点2点3"},
        {"Replace empty old", [] { return edited("abc", [](CString& s) { s.Replace("", "x"); }); }, "abc"},
        {"Remove", [] { return edited("a b  c", [](CString& s) { s.Remove(' '); }); }, "abc"},
        {"Insert char", [] { return edited("ac", [](CString& s) { s.Insert(1, 'b'); }); }, "abc"},
        {"Insert beyond end", [] { return edited("ab", [](CString& s) { s.Insert(9, "物"); }); }, "ab物"},
        {"Delete", [] { return edited("abcdef", [](CString& s) { s.Delete(1, 2); }); }, "adef"},
        {"Delete past end", [] { return edited("abc", [](CString& s) { s.Delete(2, 9); }); }, "ab"},
        {"Delete start past end", [] { return edited("abc", [](CString& s) { s.Delete(5); }); }, "abc"},
        {"SetAt", [] { return edited("abc", [](CString& s) { s.SetAt(1, u'物'); }); }, "a物c"},
        {"Trim", [] { return edited(" \t物 业\r\n", [](CString& s) { s.Trim(); }); }, "物 业"},
        {"TrimLeft char", [] { return edited("00120", [](CString& s) { s.TrimLeft('0'); }); }, "120"},
        {"TrimRight set", [] { return edited("1.500", [](CString& s) { s.TrimRight("0."); }); }, "1.5"},
        {"Trim set all", [] { return edited("xyx", [](CString& s) { s.Trim("xy"); }); }, ""},
        {"MakeUpper", [] { return edited("ab物c", [](CString& s) { s.MakeUpper(); }); }, "AB物C"},
        {"MakeLower", [] { return edited("AB物C", [](CString& s) { s.MakeLower(); }); }, "ab物c"},
        {"MakeReverse", [] { return edited("ab物", [](CString& s) { s.MakeReverse(); }); }, "物ba"},
        {"Concatenate", [] { return CString("a") + "物" + u'b' + 'c' + CString("d"); }, "a物bcd"},
        {"Literal first", [] { return "x" + CString("y"); }, "xy"},
    });
    EXPECT_EQ(count, 2);
    // Insert and Delete return the new length, Remove the number of characters removed: "ab"
    // becomes "a物业b" (4), then "物业b" (3), then loses one character.
    CString s = "ab";
    EXPECT_EQ(s.Insert(1, "物业"), 4);
    EXPECT_EQ(s.Delete(0, 1), 3);
    EXPECT_EQ(s.Remove(u'业'), 1);
}

TEST(CString, Comparisons)
{
    // The results are exactly -1, 0 or 1, not just a sign. "ABC" sorts before "abc" because
    // capital letters have the lower codes.
    EXPECT_EQ(CString("abc").Compare("abd"), -1);
    EXPECT_EQ(CString("abd").Compare("abc"), 1);
    EXPECT_EQ(CString("ABC").Compare("abc"), -1);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_EQ(CString("abc").CompareNoCase("ABD"), -1);
    EXPECT_EQ(CString("b").Collate("a"), 1);
    EXPECT_TRUE(CString("物") == "物");
    EXPECT_TRUE("a" < CString("b"));
    EXPECT_TRUE(CString("a") != u"b");
}

TEST(CString, UsableAsHashKey)
{
    // Equal strings must hash alike for both the standard and the Qt container, so the repeated
    // "物业" collapses and two elements remain.
    const std::unordered_set<CString> std = {"物业", "a", "物业"};
    const QSet<CString> qt = {"物业", "a", "物业"};
    EXPECT_EQ(std.size(), 2u);
    EXPECT_EQ(qt.size(), 2);
    EXPECT_TRUE(std.count("a") && qt.contains("物业"));
}

TEST(CString, FormatForms)
{
    const CString name = "业主";
    auto f = [](const CString& format, const auto&... args) {
        CString s;
        s.Format(format, args...);
        return s;
    };
    // Widths are minimums counted in characters: "业主" in %5s gets three spaces, and twelve digits
    // pass through %010d uncut. 2.005 prints as 2.00 because the nearest double lies slightly
    // below it. A missing argument prints nothing, and an unknown conversion is copied without
    // using up an argument, so the 2 in "%y%d" still reaches %d.
    expectAll({
        {"%s CString and literal", [&] { return f("%s/%s", name, "楼"); }, "业主/楼"},
        {"%d %i %ld", [&] { return f("%d %i %ld", -7, 8, 9L); }, "-7 8 9"},
        {"%02d date", [&] { return f("%04d-%02d-%02d %02d", 2024, 3, 5, 0); }, "2024-03-05 00"},
        {"%u", [&] { return f("%u", 4000000000u); }, "4000000000"},
        {"%x %X of negative int", [&] { return f("%x %X", 255, -1); }, "ff FFFFFFFF"},
        {"%f %.2f", [&] { return f("%f %.2f", 1.5, 2.005); }, "1.500000 2.00"},
        {"%.*f", [&] { return f("%.*f", 3, 3.14159); }, "3.142"},
        {"%c", [&] { return f("[%c%c]", 'A', u'物'); }, "[A物]"},
        {"%%", [&] { return f("100%%"); }, "100%"},
        {"width and precision on text", [&] { return f("[%5s|%-4s|%.1s]", name, "ab", "xyz"); }, "[   业主|ab  |x]"},
        {"flags", [&] { return f("[% .1f|%+d|%-3d|%*d|%-*d]", 1.5, 5, 7, 3, 8, -3, 9); }, "[ 1.5|+5|7  |  8|9  ]"},
        {"zero pad long", [&] { return f("%010d", 123456789012LL); }, "123456789012"},
        {"I64 and I32 lengths", [&] { return f("%I64u %I32d|", -1LL, 5); }, "18446744073709551615 5|"},
        {"missing argument", [&] { return f("%d-%s", 1); }, "1-"},
        {"unknown conversion kept", [&] { return f("%y%d", 2); }, "%y2"},
        {"format ends in spec", [&] { return f("50%"); }, "50%"},
        {"number for text", [&] { return f("%s", 12); }, "12"},
    });
    EXPECT_EQ(f("%99999999999d", 1).GetLength(), 4096) << "an absurd width is capped";
    CString s = "a";
    s.AppendFormat("%d", 1);
    EXPECT_EQ(s, "a1");
}

}  // namespace c_string_test
