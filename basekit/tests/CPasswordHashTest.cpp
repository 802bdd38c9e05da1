/*
 * Checks the two kinds of stored password: a generated hash, which accepts just the password it
 * was made from, and any other text, which is compared as it stands and reported as due for
 * rehashing. The tests share no state; they hand a result of Hash, or a literal, to IsHashed,
 * NeedsRehash and Verify.
 */
#include "basekit/CPasswordHash.h"

#include <gtest/gtest.h>

namespace c_password_hash_test {

TEST(CPasswordHash, HashedFormVerifiesOnlyItsOwnPassword)
{
    for (const CString& password : {CString(""), CString("admin"), CString("口令 with blanks"), CString("P1$x")}) {
        const CString stored = CPasswordHash::Hash(password);
        SCOPED_TRACE(stored.toStdString());
        EXPECT_TRUE(CPasswordHash::IsHashed(stored));
        EXPECT_FALSE(CPasswordHash::NeedsRehash(stored));
        EXPECT_LE(stored.GetLength(), 50);
        EXPECT_TRUE(CPasswordHash::Verify(password, stored));
        EXPECT_FALSE(CPasswordHash::Verify(password + "x", stored));
        // The hash typed in as a password must fail; a fallback to plain comparison would accept
        // it here.
        EXPECT_FALSE(CPasswordHash::Verify(stored, stored));
    }
}

TEST(CPasswordHash, TwoHashesOfOnePasswordDiffer)
{
    const CString first = CPasswordHash::Hash("secret");
    const CString second = CPasswordHash::Hash("secret");
    // Equal passwords give different stored texts, so comparing two Hash results cannot replace
    // Verify.
    EXPECT_NE(first, second);
    EXPECT_TRUE(CPasswordHash::Verify("secret", second));
}

TEST(CPasswordHash, PlainLegacyValueComparesExactly)
{
    struct Case {
        const char* stored;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"admin", "admin", true},
        {"admin", "Admin", false},
        {"admin", "admin ", false},
        {"", "", true},
        {"", "x", false},
        // Looks like the marker but is no well-formed hash: still a plain value.
        {"P1$notbase64$x", "P1$notbase64$x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FALSE(CPasswordHash::IsHashed(c.stored));
        EXPECT_TRUE(CPasswordHash::NeedsRehash(c.stored));
        EXPECT_EQ(CPasswordHash::Verify(c.typed, c.stored), c.accepted);
    }
}

}  // namespace c_password_hash_test
