#pragma once
// Texts as XML 1.0 can carry them. The format has no way to write some
// characters at all, not even as character references; a file that holds
// one is not well formed and its reader refuses it whole.

#include "platform/afx/CString.h"

// The text with every character XML 1.0 does not allow (the control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF
// and surrogates without their pair) replaced by U+FFFD.
CString ValidXmlText(const CString& text);
