#pragma once

#include "platform/afx/CString.h"

class CMyHelper {
public:
    // A new unique id: 32 upper-case hexadecimal digits.
    static CString CreateGUID();
};
