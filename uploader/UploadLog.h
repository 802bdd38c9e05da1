#pragma once
// The service's log: each message appended after the local date and time,
// in the Chinese code page; nothing of it goes to the console.

#include "platform/afx/CString.h"

inline constexpr char kUploadLogFile[] = ".\\upload.Log";

void WriteLog(const CString& path, const CString& message);
// One line on the console's error stream, after the local time, for whoever
// watches the service run; the log file stays the record.
void TellConsole(const CString& message);
