/*
 * Two independent writers put the current time before a message, one for a file and one for the
 * error stream.
 */
#include "uploader/UploadLog.h"

#include "basekit/CFileHelper.h"
#include "basekit/CStringHelper.h"

#include <cstdio>

// Adds no line end, so callers close their message with one.
void WriteLog(const CString& path, const CString& message)
{
    CFileHelper::WriteString(path, CStringHelper::TimeToString(CTime::GetCurrentTime(), 1) + message, TRUE);
}

void TellConsole(const CString& message)
{
    const CString line = CStringHelper::TimeToString(CTime::GetCurrentTime(), 1) + " SyncUploader: " + message + "\n";
    std::fputs(line.toStdString().c_str(), stderr);
    std::fflush(stderr);
}
