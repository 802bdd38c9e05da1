#include "platform/rowgate/Collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace rowgate {

namespace {

// Eight bytes of s from i on, in one number.
uint64_t EightBytesAt(std::string_view s, size_t i)
{
    uint64_t word;
    std::memcpy(&word, s.data() + i, sizeof word);
    return word;
}

// The collator ("zh", secondary strength: case and width ignored; digits,
// Latin letters, then Chinese) that each
// connection and thread clones, and a table that compares pure ASCII texts
// without ICU. In this collator every ASCII character is one collation element
// or none, so comparing the ranks of the characters' primary weights one by
// one gives exactly ICU's order.
class SharedCollator {
public:
    SharedCollator()
    {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open("zh", &status);
        if (U_FAILURE(status))
            throw std::runtime_error("the Chinese collator is not available");
        ucol_setStrength(collator_, UCOL_SECONDARY);
        // Digits come first by themselves; Latin letters go before Chinese.
        const int32_t order[] = {USCRIPT_LATIN, USCRIPT_HAN};
        ucol_setReorderCodes(collator_, order, 2, &status);
        if (U_FAILURE(status))
            throw std::runtime_error("the Chinese collator cannot be reordered");
        BuildAsciiRanks();
    }
    ~SharedCollator() { ucol_close(collator_); }

    // A collator of its own for one connection or thread; ucol_close frees it.
    UCollator* Clone() const
    {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* clone = ucol_clone(collator_, &status);
        if (U_FAILURE(status))
            throw std::runtime_error("the Chinese collator cannot be cloned");
        return clone;
    }

    // Compares with own, a clone of this collator, after trailing blanks are dropped.
    int Compare(UCollator* own, std::string_view a, std::string_view b) const
    {
        a = WithoutTrailingBlanks(a);
        b = WithoutTrailingBlanks(b);
        // A shared prefix orders nothing among ASCII texts, whose characters
        // each have one rank; a text with any other character is the collator's.
        const size_t i = SharedPrefix(a, b);
        if (i == a.size() && i == b.size())
            return 0;
        if (IsAscii(a) && IsAscii(b))
            return CompareAscii(a.substr(i), b.substr(i));
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(own, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
        return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }

    uint32_t Version() const
    {
        UVersionInfo info;
        ucol_getVersion(collator_, info);
        const uint32_t icu = uint32_t(info[0]) << 24 | uint32_t(info[1]) << 16 | uint32_t(info[2]) << 8 | info[3];
        return icu ^ kOrderRevision;
    }

private:
    static constexpr uint8_t kIgnorable = 0;
    // Changes with the order set up above, so that indexes built under an
    // earlier order are rebuilt.
    static constexpr uint32_t kOrderRevision = 0x5A;

    static std::string_view WithoutTrailingBlanks(std::string_view s)
    {
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    }

    // The length of the bytes a and b begin with alike, eight at a time:
    // the lowest differing bit of two words falls in their first differing byte.
    static size_t SharedPrefix(std::string_view a, std::string_view b)
    {
        static_assert(std::endian::native == std::endian::little);
        const size_t shorter = std::min(a.size(), b.size());
        size_t i = 0;
        for (; i + 8 <= shorter; i += 8) {
            if (const uint64_t differing = EightBytesAt(a, i) ^ EightBytesAt(b, i))
                return i + size_t(std::countr_zero(differing)) / 8;
        }
        while (i < shorter && a[i] == b[i])
            ++i;
        return i;
    }

    int CompareAscii(std::string_view a, std::string_view b) const
    {
        size_t i = 0, j = 0;
        for (;;) {
            while (i < a.size() && rank_[uint8_t(a[i])] == kIgnorable)
                ++i;
            while (j < b.size() && rank_[uint8_t(b[j])] == kIgnorable)
                ++j;
            if (i == a.size() || j == b.size())
                return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
            const int d = int(rank_[uint8_t(a[i])]) - int(rank_[uint8_t(b[j])]);
            if (d != 0)
                return d;
            ++i;
            ++j;
        }
    }

    void BuildAsciiRanks()
    {
        std::array<UChar, 128> chars;
        for (int c = 0; c < 128; ++c)
            chars[c] = UChar(c);
        std::array<int, 128> order;
        for (int c = 0; c < 128; ++c)
            order[c] = c;
        auto cmp = [&](int x, int y) { return ucol_strcoll(collator_, &chars[x], 1, &chars[y], 1); };
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return cmp(x, y) == UCOL_LESS; });
        uint8_t rank = kIgnorable;
        int previous = -1;
        for (const int c : order) {
            if (ucol_strcoll(collator_, &chars[c], 1, nullptr, 0) == UCOL_EQUAL) {
                rank_[c] = kIgnorable;
                continue;
            }
            if (previous < 0 || cmp(previous, c) != UCOL_EQUAL)
                ++rank;
            rank_[c] = rank;
            previous = c;
        }
    }

    UCollator* collator_ = nullptr;
    std::array<uint8_t, 128> rank_{};
};

const SharedCollator& Collator()
{
    static const SharedCollator collator;
    return collator;
}

// What one connection's collation holds: the shared collator and its own clone.
struct ConnectionCollator {
    const SharedCollator& shared;
    UCollator* own;
};

int CompareForSqlite(void* collator, int lengthA, const void* a, int lengthB, const void* b)
{
    const auto* c = static_cast<const ConnectionCollator*>(collator);
    return c->shared.Compare(c->own, std::string_view(static_cast<const char*>(a), size_t(lengthA)),
                             std::string_view(static_cast<const char*>(b), size_t(lengthB)));
}

void CloseCollator(void* collator)
{
    const auto* c = static_cast<const ConnectionCollator*>(collator);
    ucol_close(c->own);
    delete c;
}

}  // namespace

bool IsAscii(std::string_view s)
{
    constexpr uint64_t kHighBits = 0x8080808080808080;
    uint64_t bits = 0;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8)
        bits |= EightBytesAt(s, i);
    if (s.size() >= 8)
        bits |= EightBytesAt(s, s.size() - 8);  // the last bytes, read again with some before them
    else
        for (; i < s.size(); ++i)
            bits |= static_cast<unsigned char>(s[i]);
    return (bits & kHighBits) == 0;
}

uint32_t CollatorVersion()
{
    return Collator().Version();
}

int CollationCompare(std::string_view a, std::string_view b)
{
    thread_local const std::unique_ptr<UCollator, void (*)(UCollator*)> own(Collator().Clone(), ucol_close);
    return Collator().Compare(own.get(), a, b);
}

void RegisterCollation(sqlite3* db)
{
    auto* collator = new ConnectionCollator{Collator(), Collator().Clone()};
    sqlite3_create_collation_v2(db, kCollationName, SQLITE_UTF8, collator, CompareForSqlite, CloseCollator);
}

}  // namespace rowgate
