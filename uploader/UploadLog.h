#pragma once
// The service's log: each message appended after the local date and time,
// in the Chinese code page; nothing goes to the console.

#include "platform/afx/CString.h"

inline constexpr char kUploadLogFile[] = ".\\upload.Log";

void WriteLog(const CString& path, const CString& message);
