#pragma once
// Helpers for the values placed in SQL texts and for comma lists.

#include "platform/afx/CString.h"

// The text with every single quote doubled, for an SQL literal.
CString DoubleQuotes(CString text);

// The text for a LIKE pattern under ESCAPE '\': wildcards and the escape
// character itself match only themselves. Quotes are doubled too.
CString LikeLiteral(const CString& text);

// The number at the start of a text, as atoi reads it: 0 when there is none.
int LeadingNumber(const CString& text);
