#pragma once
// Files that people edit by hand (the configuration files) are written in GBK,
// but an editor may have saved them as UTF-8.

#include "platform/afx/CString.h"

// Text of bytes saved in GBK or in UTF-8. UTF-8 when the bytes begin with its
// byte-order mark (which is dropped), or are valid UTF-8 and either not valid
// GBK or free of two-byte UTF-8 characters, as Chinese text in UTF-8 is (and
// GBK text almost never is when it happens to be valid UTF-8); GBK otherwise.
CString FromGbkOrUtf8(const CStringA& bytes);
