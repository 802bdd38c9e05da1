#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

enum class TokenKind {
    Word,       // keyword or bare name (letters, digits, _, $, non-ASCII)
    QuotedName, // [name] or "name"
    String,     // 'text' with doubled quotes inside; an N prefix is dropped
    Number,
    Variable,   // @name or @@name
    TempName,   // #name, a temporary table of the connection
    Symbol      // operators and punctuation, multi-character ones as one token
};

struct SqlToken {
    TokenKind kind = TokenKind::Symbol;
    std::string text;          // as written (quotes and brackets included)
    bool spaceBefore = false;  // blanks or a comment stood before it
    size_t offset = 0;         // byte range in the tokenized text
    size_t end = 0;

    bool Is(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
    // A case-insensitive match of a keyword.
    bool IsWord(std::string_view keyword) const;
};

// A token that views the text it was read from.
struct SqlTokenView {
    TokenKind kind = TokenKind::Symbol;
    std::string_view text;     // as written (quotes and brackets included)
    bool spaceBefore = false;
    size_t offset = 0;         // byte range in the text; for N'...' the range holds the N
    size_t end = 0;

    bool Is(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
    bool IsWord(std::string_view keyword) const;
};

// Splits SQL text into tokens; comments are dropped. Throws SqlDialectError on
// an unclosed literal, quoted name or comment.
std::vector<SqlToken> Tokenize(std::string_view sql);

// The same tokens as views into sql, which must outlive them.
std::vector<SqlTokenView> ScanTokens(std::string_view sql);

// Reads the token at or after position (blanks and comments skipped) and
// moves position past it; false at the end of sql. Throws like Tokenize.
bool NextToken(std::string_view sql, size_t& position, SqlTokenView& token);

// The text of a name token without its brackets or quotes.
std::string UnquotedName(const SqlToken& token);

// The value of a string literal without its quotes, doubled quotes undone.
std::string StringValue(const SqlToken& token);

// A string literal token holding value.
std::string QuoteString(std::string_view value);

bool EqualsNoCase(std::string_view a, std::string_view b);

// The text with the value of each string literal replaced by "...", for a
// log: names and comments stay as written. An unclosed literal hides the
// rest of the text.
std::string WithoutLiterals(std::string_view sql);

} // namespace rowgate
