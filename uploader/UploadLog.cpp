#include "uploader/UploadLog.h"

#include "basekit/CFileHelper.h"
#include "basekit/CStringHelper.h"

void WriteLog(const CString& path, const CString& message)
{
    CFileHelper::WriteString(path, CStringHelper::TimeToString(CTime::GetCurrentTime(), 1) + message, TRUE);
}
