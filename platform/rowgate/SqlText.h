#pragma once
// The one way values enter SQL texts: every text value goes through
// DoubleQuotes and sits inside '...'; a LIKE pattern's text goes through
// LikeLiteral with ESCAPE '\' (LikeWildcards where the typed "%" and "_" are
// to stay wildcards); a number typed by an operator is read as a number first.

#include "platform/afx/CString.h"

// The text with every single quote doubled, for a value placed inside '...'.
CString DoubleQuotes(CString text);

// The format with its one %s replaced by the value, quotes doubled: \"where id = '%s'\".
CString FormatQuoted(const char* format, const CString& value);

// The text for a LIKE pattern under ESCAPE '\': wildcards, the "[" that
// opens a character class and the escape character itself match only
// themselves. Quotes are doubled too.
CString LikeLiteral(const CString& text);

// The text for a LIKE pattern under ESCAPE '\' in which the typed "%" and "_"
// stay wildcards: only the "[" that opens a character class and the escape
// character itself match only themselves. Quotes are doubled too.
CString LikeWildcards(const CString& text);

// The number at the start of a text, as atoi reads it (leading blanks and a
// sign allowed): 0 when there is none; out-of-range numbers are clamped to
// the range of int.
int LeadingNumber(const CString& text);
