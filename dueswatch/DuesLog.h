#pragma once
// The service's log file "DuesWatch.Log" in the working folder: one message
// per call, after the local time, written in the Chinese code page.

#include "platform/afx/CString.h"

extern CString g_strWorkDir;

void WriteLog(const CString& message);
// One line on the console's error stream, after the local time, for whoever
// watches the service run; the log file stays the record.
void TellConsole(const CString& message);
