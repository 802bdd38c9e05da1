#pragma once
// The one place where this process ends itself, ends another process or
// starts one. The default acts; a test installs CRecordingSystemSeam
// (RecordingSystemSeam.h) to see what a call asked for instead, so that a
// dialog that ends the program does not end the test runner.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class ISystemSeam {
public:
    virtual ~ISystemSeam() = default;

    // Ends the own process at once; the normal application exit does not run.
    virtual void EndOwnProcess(UINT exitCode) = 0;
    virtual BOOL EndProcess(DWORD processId) = 0;
    // Starts the program file (a full path) in the folder, without waiting for it.
    virtual BOOL StartProgram(const CString& program, const std::vector<CString>& arguments, const CString& folder) = 0;
    // Hands a document path or a web address to the desktop's opener. When the opener
    // refuses it, report receives what the opener said (empty when it said nothing).
    virtual BOOL OpenDocument(const CString& target, const CString& folder, CString& report) = 0;
};

ISystemSeam& GetSystemSeam();
// Installs a seam (NULL: the acting default) and returns the one it replaces.
ISystemSeam* SetSystemSeam(ISystemSeam* seam);
