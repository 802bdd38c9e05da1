#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// The one lexer of RowGate: the translator, procedure bodies, the literal
// lifting of the translation cache and the log read SQL through it.

#include "platform/rowgate/DialectFacts.h"

#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

// The lexer's classes of characters. A scan that looks at a text without
// reading it token by token (to decide quickly that a batch needs no closer
// look) agrees with the lexer only through these.
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A byte that begins a word: a letter, _, $ or a byte of a non-ASCII character.
constexpr bool IsWordStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A byte of a word, a variable's or a temporary table's name.
constexpr bool IsNameByte(char c)
{
    return IsWordStart(c) || IsDigit(c);
}

// Opens and closes a string literal; doubled inside one, it stands for itself.
inline constexpr char kStringQuote = '\'';

// A comment that runs to the end of its line, and one that runs to its
// closing mark (block comments nest).
inline constexpr std::string_view kLineComment = "--";
inline constexpr std::string_view kBlockCommentOpen = "/*";
inline constexpr std::string_view kBlockCommentClose = "*/";

enum class TokenKind {
    Word,        // keyword or bare name (letters, digits, _, $, non-ASCII)
    QuotedName,  // [name], "name" or `name`
    String,      // 'text' with doubled quotes inside; an N before it lies outside the token's text
    Number,
    Variable,  // @name or @@name
    TempName,  // #name, a temporary table of the connection
    Symbol     // operators and punctuation, two-character ones as one token
};

// A token views the text it was read from, which must outlive it.
struct SqlToken {
    TokenKind kind = TokenKind::Symbol;
    bool spaceBefore = false;  // blanks or a comment stood before it
    std::string_view text;     // as written (quotes and brackets included)
    uint64_t roles = 0;        // what a keyword or sign means to the passes (DialectFacts.h)
    size_t offset = 0;         // byte range in the text; for N'...' the range holds the N
    size_t end = 0;

    bool Is(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
    // A case-insensitive match of a keyword.
    bool IsWord(std::string_view keyword) const;
    bool Has(uint64_t role) const { return (roles & role) != 0; }
};

// A token made by a pass rather than read: its roles are those of its text.
SqlToken MakeToken(TokenKind kind, std::string_view text, bool spaceBefore);

// Reads the token at or after position (blanks and comments skipped, block
// comments nesting) and moves position past it; false at the end of sql.
// Throws SqlDialectError on an unclosed literal, quoted name or comment.
bool NextToken(std::string_view sql, size_t& position, SqlToken& token);

// All tokens of sql; throws like NextToken.
std::vector<SqlToken> ScanTokens(std::string_view sql);

// The text of a name token without its brackets or quotes.
std::string UnquotedName(const SqlToken& token);

// The value of a string literal (its text, quotes included) without its
// quotes, doubled quotes undone.
std::string StringValue(std::string_view literal);

// A string literal holding value.
std::string QuoteString(std::string_view value);

// A quoted name ("...") holding name.
std::string QuoteIdentifier(std::string_view name);

bool EqualsNoCase(std::string_view a, std::string_view b);

// The text with the value of each string literal replaced by "...", for a
// log: names and comments stay as written. An unclosed literal hides the
// rest of the text.
std::string WithoutLiterals(std::string_view sql);

}  // namespace rowgate
