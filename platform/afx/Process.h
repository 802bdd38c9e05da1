#pragma once
// Ending processes and starting programs. Every call goes through the system
// seam (SystemSeam.h), which a test replaces.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/SystemSeam.h"

#include <vector>

DWORD GetCurrentProcessId();
// Ends the own process at once, without the normal application exit. Under a
// test seam it returns: a caller returns right after it.
void ExitProcess(UINT exitCode);
// Ends the process of that id; the own id ends the own process with the code.
BOOL TerminateProcess(DWORD processId, UINT exitCode);

// The ids of the running processes, and the file name of a process's program
// without its folder ("" when the process is gone or not ours to look at).
std::vector<DWORD> EnumProcesses();
CString GetProcessImageName(DWORD processId);

// The "open" verb (an empty verb means the same):
// - "X.exe" starts the installation's program X, or X of the folder written in
//   front of it; parameters are split at blanks, double quotes group;
// - anything else, a document or a web address, goes to the desktop's opener.
// The folder is the started program's current folder (empty: ours). The
// window mode means nothing here. TRUE when the request was handed on; the
// desktop's opener is given a moment to refuse it.
BOOL ShellExecute(HANDLE owner, const CString& verb, const CString& file, const CString& parameters,
                  const CString& folder, int show);
// Why the desktop's opener did not take what the last ShellExecute of this
// thread handed to it; no cause after any other outcome.
const OpenerRefusal& GetOpenerRefusal();
