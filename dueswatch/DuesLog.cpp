#include "dueswatch/DuesLog.h"

#include "basekit/CStringHelper.h"

#include <fstream>

CString g_strWorkDir = ".";

void WriteLog(const CString& message)
{
    const CStringA bytes = ToGbk(CStringHelper::TimeToString(CTime::GetCurrentTime(), 1) + message);
    std::ofstream file((g_strWorkDir + "/DuesWatch.Log").toStdString(), std::ios::binary | std::ios::app);
    file.write(bytes.GetString(), bytes.GetLength());
}
