#pragma once
// The one place where this process ends itself, ends another process or
// starts one. The default acts; a test installs CRecordingSystemSeam
// (RecordingSystemSeam.h) to see what a call asked for instead, so that a
// dialog that ends the program does not end the test runner.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// Why the desktop's opener did not take a document or a web address.
struct OpenerRefusal {
    enum class Cause {
        None,       // it took it, or nothing was handed to it
        NoOpener,   // there is no opener, or it could not be started
        NoProgram,  // the opener knows no program for that kind of target
        Refused,    // the opener, or the program it chose, refused the target
    };
    Cause cause = Cause::None;
    // What the opener wrote on its error stream, or how it ended when it said nothing.
    CString said;
};

class ISystemSeam {
public:
    virtual ~ISystemSeam() = default;

    // Ends the own process at once; the normal application exit does not run.
    virtual void EndOwnProcess(UINT exitCode) = 0;
    virtual BOOL EndProcess(DWORD processId) = 0;
    // Starts the program file (a full path) in the folder, without waiting for it.
    virtual BOOL StartProgram(const CString& program, const std::vector<CString>& arguments, const CString& folder) = 0;
    // Hands a document path or a web address to the desktop's opener. When it is not
    // taken, refusal receives why, as far as the opener told; FALSE with no cause
    // given means that there is no opener to take it.
    virtual BOOL OpenDocument(const CString& target, const CString& folder, OpenerRefusal& refusal) = 0;
};

ISystemSeam& GetSystemSeam();
// Installs a seam (NULL: the acting default) and returns the one it replaces.
ISystemSeam* SetSystemSeam(ISystemSeam* seam);
