#pragma once
// The running processes of the calling user, as KillPro sees them. The
// default reads the system's process table; a test installs its own.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

struct tagProcessEntry {
    DWORD id = 0;
    CString fileName;  // the program's file name, without folder
};

class IProcessTable {
public:
    virtual ~IProcessTable() = default;
    // Only processes of the calling user whose program can be read, in id order.
    virtual std::vector<tagProcessEntry> OwnProcesses() = 0;
    virtual BOOL Terminate(DWORD id) = 0;
};

IProcessTable& GetProcessTable();
// Installs a table (NULL: the system's) and returns the one it replaces.
IProcessTable* SetProcessTable(IProcessTable* table);
