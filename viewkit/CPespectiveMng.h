#pragma once
// A holder of a pointer list and two texts; it has no operations.

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

class CPespectiveMng {
public:
    CPespectiveMng();
    ~CPespectiveMng();

private:
    CPtrList m_lstPespective;
    CString m_strName;
    CString m_strApplication;
};
