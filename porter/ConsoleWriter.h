#pragma once
// The porter's console: every message is one line in the locale's character
// set, shown in light cyan when the standard output is a terminal.

#include "platform/afx/CString.h"

#include <string>

// Writes the text followed by CR LF; a text that ends with CR LF therefore
// ends with an empty line.
void PrintLine(const CString& text);

// The text in the locale's character set (UTF-8 under the plain C locale,
// which holds no Chinese); a character the set cannot hold becomes "?".
std::string ToConsoleText(const CString& text);
// Bytes in the locale's character set as text.
CString FromConsoleText(const std::string& bytes);
